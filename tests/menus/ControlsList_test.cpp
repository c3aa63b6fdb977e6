/*
 * Plays the controls list as a player would: open the settings, choose a row, tap a key or pad
 * control, then check the row's label, the bindings in force and the integers in the store. What
 * must outlast a launch is tested with two runs on one save file, the first closed before the
 * second opens. One index serves a row's name, its entry in the bindings and its saved keys, so
 * the helpers and checks can pass the same number around.
 */
#include "menus/ControlsList.h"

#include <gtest/gtest.h>

#include "menu_run.h"
#include "platform/canvas/input_bindings.h"
#include "state/saved_keys.h"

namespace {

using menu_testing::MenuRun;

const std::string kList = "Canvas/SettingsPanel/ControlsPanel/Box/";
// These are positions in the binding order as well as row numbers: 5 means row "Keys5",
// bindings[5] and keys::kKeyBindings[5]. A binding inserted ahead of them shifts all three.
constexpr size_t kJump = 5;
constexpr size_t kAttack1 = 10;

std::string label(const MenuRun& run, const std::string& control) {
  return run.object(kList + control + "/Text").getComponent<engine::Text>()->text;
}

// A failed ASSERT here leaves this helper but not the test that called it, so the test's later
// clicks still run.
void openList(const MenuRun& run) {
  run.click("Canvas/MainPanel/SettingsButton");
  run.click("Canvas/SettingsPanel/Box/ControlsButton");
  ASSERT_TRUE(run.shown(kList + "Keys0"));
}

/// Chooses a row, then presses a key (or a gamepad control) in the next frame.
void rebind(const MenuRun& run, size_t row, const std::string& key, bool pad = false) {
  // The click has to come first, since it is what makes the row wait for input; the tap is then
  // taken up by the frame run below.
  run.click(kList + "Keys" + std::to_string(row));
  if (pad)
    run.world->input().tapPad(key);
  else
    run.world->input().tapKey(key);
  run.frames(1);
}

// Feeds the input a keyboard on which `key` is the one key down, using the world's current
// bindings, and runs a frame before reading the button. A later call with another key replaces
// that state: after K, a call with Space must read false.
bool jumpHeldWith(engine::World& world, const std::string& key) {
  engine::applyKeyboard(world.input(), engine::bindingsOf(world).all(), [&](std::string_view k) { return k == key; });
  world.frame(1.0f / 60.0f);
  return world.input().button("Jump");
}

TEST(ControlsList, ARebindIsShownUsedAndKeptForTheNextLaunch) {
  std::string save = ::testing::TempDir() + "/controls_relaunch.db";
  // A save left by a run that stopped early would bring its own bindings and spoil the default
  // labels expected below.
  menu_testing::removeSave(save);
  {
    MenuRun first(save);
    openList(first);
    EXPECT_EQ(label(first, "Keys5"), "Space");
    EXPECT_EQ(label(first, "Pad5"), "A");
    first.click(kList + "Keys5");
    EXPECT_EQ(label(first, "Keys5"), "...");
    first.frames(1);  // nothing pressed: still waiting
    EXPECT_EQ(label(first, "Keys5"), "...");
    // Each key serves one row, so this is a swap: Jump goes from Space to K, and row 10 gets
    // Space.
    rebind(first, kJump, "K");
    EXPECT_EQ(label(first, "Keys5"), "K");
    EXPECT_EQ(label(first, "Keys10"), "Space") << "the second attack took Jump's old key in exchange";
    rebind(first, kJump, "Y", true);
    EXPECT_EQ(label(first, "Pad5"), "Y");
    EXPECT_TRUE(jumpHeldWith(*first.world, "K"));
  }
  MenuRun second(save);
  const auto& bindings = engine::bindingsOf(*second.world).all();
  EXPECT_EQ(bindings[kJump].keys, std::vector<std::string>{"K"});
  EXPECT_EQ(bindings[kJump].pad.front(), engine::PadControl::Y);
  // The first run never touched row 10 itself; both halves of each swap have to reach the save,
  // the key's and the pad's.
  EXPECT_EQ(bindings[kAttack1].keys, std::vector<std::string>{"Space"});
  EXPECT_EQ(bindings[kAttack1].pad.front(), engine::PadControl::A);
  EXPECT_TRUE(jumpHeldWith(*second.world, "K"));
  EXPECT_FALSE(jumpHeldWith(*second.world, "Space"));
  menu_testing::removeSave(save);
}

TEST(ControlsList, ResetToDefaultsBringsBackEveryBindingAndClearsTheSavedOnes) {
  MenuRun run;
  openList(run);
  rebind(run, 0, "I");
  rebind(run, kJump, "B", true);
  // A key is saved as its character code, here that of 'I', not as text.
  ASSERT_EQ(run.store().getInt(keys::kKeyBindings[0]), 'I');
  run.click(kList + "ResetButton");
  EXPECT_EQ(engine::bindingsOf(*run.world).all()[0].keys, engine::inputBindings()[0].keys);
  EXPECT_EQ(label(run, "Keys0"), "W, Up");
  // A stored 0 stands for no saved choice. The one index walks both arrays, so there must be a pad
  // entry for each key entry.
  for (size_t i = 0; i < keys::kKeyBindings.size(); ++i) {
    EXPECT_EQ(run.store().getInt(keys::kKeyBindings[i]), 0) << keys::kKeyBindings[i];
    EXPECT_EQ(run.store().getInt(keys::kPadBindings[i]), 0) << keys::kPadBindings[i];
  }
}

TEST(ControlsList, EscapeAndTheWindowsOwnKeysLeaveTheBindingAsItWas) {
  MenuRun run;
  openList(run);
  for (const char* key : {"F11", "F3"}) {
    rebind(run, kJump, key);
    EXPECT_EQ(run.world->findObjectOfType<ControlsList>()->choosing, static_cast<int>(kJump)) << key << ": still waiting";
  }
  run.world->input().tapKey("Escape");
  run.frames(1);
  // -1 means that no row is waiting.
  EXPECT_EQ(run.world->findObjectOfType<ControlsList>()->choosing, -1);
  EXPECT_EQ(label(run, "Keys5"), "Space");
  EXPECT_EQ(run.store().getInt(keys::kKeyBindings[kJump]), 0);
}

TEST(ControlsList, AStoredCodeThatIsNoKeyFallsBackToTheDefault) {
  struct Case {
    const char* name;
    int keyCode, padCode;
  };
  // The last case has a bad key code beside a pad code of 0, so its pad default comes from nothing
  // being saved.
  const Case cases[] = {
      {"unknown numbers", 99999, 4242},
      {"negative", -3, -1},
      {"Escape is not bindable (no code)", 27, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string save = ::testing::TempDir() + "/controls_bad_code.db";
    menu_testing::removeSave(save);
    {
      MenuRun first(save);
      // Written straight to the store, past the list's own checks; the codes are tested by the
      // next launch, which reads them.
      first.store().setInt(keys::kKeyBindings[kJump], c.keyCode);
      first.store().setInt(keys::kPadBindings[kJump], c.padCode);
      first.store().setInt(keys::kKeyBindings[0], 'I');  // a valid neighbour still applies
    }
    MenuRun second(save);
    const auto& bindings = engine::bindingsOf(*second.world).all();
    EXPECT_EQ(bindings[kJump].keys, engine::inputBindings()[kJump].keys);
    EXPECT_EQ(bindings[kJump].pad, engine::inputBindings()[kJump].pad);
    EXPECT_EQ(bindings[0].keys.front(), "I");
    EXPECT_TRUE(second.world->log().contains("controls: KeyJump holds " + std::to_string(c.keyCode) +
                                             ", which is no key: Jump keeps its default"));
    EXPECT_EQ(second.store().getInt(keys::kKeyBindings[kJump]), c.keyCode) << "the save is left as it was";
    menu_testing::removeSave(save);
  }
}

}  // namespace
