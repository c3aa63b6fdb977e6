/*
 * Checks how keys and gamepad controls become axes and buttons, and how the player's changes to
 * the bindings are kept consistent. The mapping tests apply a device's state to an Input, begin a
 * frame and then read the result, in that order. The rebinding tests work on an InputBindings
 * object that starts from the defaults and is changed entry by entry. The rest cover the number
 * codes and names of controls and the detection of new presses.
 */
#include "platform/canvas/input_bindings.h"

#include <gtest/gtest.h>

#include <set>

using engine::GamepadState;
using engine::Input;

namespace {

// Stands in for a keyboard: the returned function owns the set and answers whether a key is held.
// The std::less<> in the set lets it look up a string_view without building a string.
auto keys(std::set<std::string, std::less<>> held) {
  return [held = std::move(held)](std::string_view k) { return held.count(k) > 0; };
}

// Every bound button the frame sees held.
std::set<std::string> heldButtons(const Input& input) {
  std::set<std::string> held;
  // Entries with a direction other than 0 drive an axis, so they are left out of the buttons.
  for (const auto& b : engine::inputBindings())
    if (b.direction == 0 && input.button(b.action)) held.insert(b.action);
  return held;
}

TEST(InputBindings, KeysDriveAxesAndButtons) {
  struct Case {
    std::set<std::string, std::less<>> held;
    float horizontal, vertical;
    std::set<std::string> buttons;
  } cases[] = {
      {{}, 0, 0, {}},
      {{"W"}, 0, 1, {}},
      {{"Up", "Left"}, -1, 1, {}},
      {{"S", "D"}, 1, -1, {}},
      {{"A", "D"}, 0, 0, {}},  // opposite keys cancel
      {{"LeftShift", "Space"}, 0, 0, {"Sprint", "Jump"}},
      {{"LeftControl", "E", "Q"}, 0, 0, {"Fire", "Up", "Down"}},
      {{"J", "K", "L"}, 0, 0, {"Attack", "Attack1", "Attack2"}},
  };
  for (const Case& c : cases) {
    Input input;
    engine::applyKeyboard(input, keys(c.held));
    // The applied state is read after the frame begins, so each case applies the device first.
    input.beginFrame();
    EXPECT_EQ(input.axis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.axis("Vertical"), c.vertical);
    EXPECT_EQ(heldButtons(input), c.buttons);
  }
}

TEST(InputBindings, TheStickHasADeadZoneAndPadButtonsMap) {
  // Stick y is negative when pushed away, the opposite of the Vertical axis. A push of 0.6 that
  // gives 0.5 fits a dead zone of 0.2 with even rescaling: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  struct Case {
    GamepadState pad;
    float horizontal, vertical;
    std::set<std::string> buttons;
  } cases[] = {
      {{.leftX = 0.15f, .leftY = -0.1f}, 0, 0, {}},  // inside the dead zone
      {{.leftY = -1}, 0, 1, {}},                     // pushed away: forward
      {{.leftX = 0.6f}, 0.5f, 0, {}},                // the rest of the travel is rescaled
      {{.leftX = -2}, -1, 0, {}},                    // out of range reads as full
      {{.a = true}, 0, 0, {"Jump"}},
      {{.rightTrigger = 0.7f}, 0, 0, {"Fire"}},
      {{.leftTrigger = 0.3f}, 0, 0, {}},  // a trigger counts from half way
      {{.b = true, .leftShoulder = true}, 0, 0, {"Fire", "Sprint"}},
      {{.x = true, .y = true, .rightShoulder = true}, 0, 0, {"Attack", "Attack1", "Attack2"}},
      {{.dpadUp = true}, 0, 0, {"Up"}},
  };
  for (const Case& c : cases) {
    Input input;
    engine::applyGamepad(input, c.pad);
    input.beginFrame();
    EXPECT_NEAR(input.axis("Horizontal"), c.horizontal, 1e-5f);
    EXPECT_NEAR(input.axis("Vertical"), c.vertical, 1e-5f);
    EXPECT_EQ(heldButtons(input), c.buttons);
  }
}

TEST(InputBindings, DevicesDoNotOverrideEachOther) {
  Input input;
  engine::applyKeyboard(input, keys({"LeftShift", "A"}));
  // The pad pushes right by 0.5 after rescaling and the A key left by 1, so the key wins on
  // Horizontal. On Vertical the pad is the only one pushing.
  engine::applyGamepad(input, {.leftX = 0.6f, .leftY = -1});
  input.beginFrame();
  EXPECT_TRUE(input.button("Sprint"));           // the pad's released LB does not release it
  EXPECT_EQ(input.axis("Horizontal"), -1);       // the strongest push wins
  EXPECT_GT(input.axis("Vertical"), 0.8f);       // the keyboard's idle axis does not zero it

  // Letting go of all keys releases Sprint and uncovers the pad's push of 0.5 to the right, though
  // the pad was not applied again.
  engine::applyKeyboard(input, keys({}));
  input.beginFrame();
  EXPECT_FALSE(input.button("Sprint"));
  EXPECT_TRUE(input.buttonUp("Sprint"));
  EXPECT_GT(input.axis("Horizontal"), 0.4f);
}

}  // namespace

namespace {

const std::vector<engine::InputBinding>& defaults() { return engine::inputBindings(); }
// Positions in the default list. They must follow if entries there are added or moved, as the
// tables below rely on the keys at these places.
constexpr size_t kForward = 0, kBack = 1, kJump = 5, kFire = 6, kAttack1 = 10;

TEST(InputBindings, ARebindReplacesTheFirstKeyAndExchangesWithTheEntryThatHadIt) {
  struct Case {
    const char* name;
    size_t entry;
    const char* key;
    // Lists just the entries worth checking after the change, with their full key lists in order.
    std::vector<std::pair<size_t, std::vector<std::string>>> after;  // entries and their keys
  };
  const Case cases[] = {
      {"a free key", kJump, "G", {{kJump, {"G"}}}},
      {"another entry's first key: exchanged", kJump, "K", {{kJump, {"K"}}, {kAttack1, {"Space"}}}},
      {"a further key of another entry: taken from it", kJump, "Up", {{kJump, {"Up"}}, {kForward, {"W"}}}},
      {"its own further key: moved to the front", kForward, "Up", {{kForward, {"Up"}}}},
      {"its own first key: no change", kBack, "S", {{kBack, {"S", "Down"}}}},
      {"the first of two keys: the second stays", kFire, "G", {{kFire, {"G", "LeftControl"}}}},
  };
  for (const Case& c : cases) {
    engine::InputBindings bindings;
    // In the exchange row Jump takes K from Attack1 and hands over its own Space, so neither
    // action is left without a key.
    ASSERT_TRUE(bindings.bindKey(c.entry, c.key)) << c.name;
    for (const auto& [entry, keys] : c.after) EXPECT_EQ(bindings.all()[entry].keys, keys) << c.name << ", entry " << entry;
    // No key drives two entries.
    std::set<std::string> seen;
    for (const auto& b : bindings.all())
      for (const auto& k : b.keys) EXPECT_TRUE(seen.insert(k).second) << c.name << ": " << k << " twice";
  }
}

TEST(InputBindings, ReservedUnknownAndOutOfRangeRebindsChangeNothing) {
  engine::InputBindings bindings;
  // Names are matched by case, so "a" is refused where "A" is a key. The empty name is refused
  // too.
  for (const char* key : {"Escape", "F1", "F12", "", "Comma", "a"}) EXPECT_FALSE(bindings.bindKey(kJump, key)) << key;
  // The size is one past the last valid entry, the nearest position that must be refused.
  EXPECT_FALSE(bindings.bindKey(defaults().size(), "G"));
  EXPECT_FALSE(bindings.bindPad(defaults().size(), engine::PadControl::A));
  for (size_t i = 0; i < defaults().size(); ++i) EXPECT_EQ(bindings.all()[i].keys, defaults()[i].keys);
}

TEST(InputBindings, PadRebindsExchangeLikeKeysAndDriveTheAction) {
  engine::InputBindings bindings;
  // Y belonged to Attack1 and A to Jump by default, so the two actions swap controls.
  ASSERT_TRUE(bindings.bindPad(kJump, engine::PadControl::Y));
  EXPECT_EQ(bindings.all()[kJump].pad, std::vector<engine::PadControl>{engine::PadControl::Y});
  EXPECT_EQ(bindings.all()[kAttack1].pad, std::vector<engine::PadControl>{engine::PadControl::A});
  Input input;
  // Passes the changed list explicitly. The call without a list, used in the tests above, goes by
  // the defaults.
  engine::applyGamepad(input, bindings.all(), {.y = true});
  input.beginFrame();
  EXPECT_TRUE(input.button("Jump"));
  EXPECT_FALSE(input.button("Attack1"));
  bindings.reset();
  EXPECT_EQ(bindings.all()[kJump].pad, defaults()[kJump].pad);
}

TEST(InputBindings, KeyAndPadCodesRoundTripAndRefuseWhatIsNoControl) {
  for (const char* key : {"A", "Z", "0", "9", "Space", "Return", "Up", "RightControl"}) {
    int code = engine::keyCode(key);
    // 0 stands for no key, so no real key may have it as its code.
    EXPECT_NE(code, 0) << key;
    EXPECT_EQ(engine::keyFromCode(code), key);
  }
  // Fixes two codes by value, as the round trip alone would still pass if the numbering changed.
  EXPECT_EQ(engine::keyCode("A"), 65);
  EXPECT_EQ(engine::keyCode("Space"), 1000);
  // An empty name marks a code without a key. 97 is the lower-case letter a, which is not a key
  // name here.
  for (int bad : {0, -1, 27, 97, 999, 1012, 1 << 30}) EXPECT_EQ(engine::keyFromCode(bad), "") << bad;
  // The pad codes run from 1 to 16 without a gap, and the loop below tries both neighbours, 0 and
  // 17.
  for (int code = 1; code <= 16; ++code) {
    engine::PadControl c;
    ASSERT_TRUE(engine::padFromCode(code, c));
    EXPECT_EQ(engine::padCode(c), code);
    engine::PadControl named;
    ASSERT_TRUE(engine::padFromName(engine::padControlName(c), named));
    EXPECT_EQ(named, c);
  }
  engine::PadControl c;
  for (int bad : {0, -1, 17, 1000}) EXPECT_FALSE(engine::padFromCode(bad, c)) << bad;
}

TEST(InputBindings, PadPressesAreTheControlsThatCrossHalfWayThisFrame) {
  // A is held in both states and so is not new. The trigger goes from 0.4 to 0.7 and the stick
  // from 0.1 to 0.9, both across one half, and B is newly pressed.
  GamepadState before{.leftX = 0.1f, .rightTrigger = 0.4f, .a = true};
  GamepadState now{.leftX = 0.9f, .rightTrigger = 0.7f, .a = true, .b = true};
  std::vector<engine::PadControl> down = engine::padControlsGoingDown(before, now);
  // Put into a set because the order of the returned controls does not matter here.
  std::set<engine::PadControl> got(down.begin(), down.end());
  EXPECT_EQ(got, (std::set<engine::PadControl>{engine::PadControl::B, engine::PadControl::RightTrigger,
                                               engine::PadControl::StickRight}));
  // With the same state twice nothing crosses half way, so holding a control does not repeat its
  // press.
  EXPECT_TRUE(engine::padControlsGoingDown(now, now).empty());
}

}  // namespace
