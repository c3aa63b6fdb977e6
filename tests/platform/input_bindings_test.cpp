#include "platform/input_bindings.h"

#include <gtest/gtest.h>

#include <set>

using engine::GamepadState;
using engine::Input;

namespace {

auto keys(std::set<std::string, std::less<>> held) {
  return [held = std::move(held)](std::string_view k) { return held.count(k) > 0; };
}

// Every bound button the frame sees held.
std::set<std::string> heldButtons(const Input& input) {
  std::set<std::string> held;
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
    input.beginFrame();
    EXPECT_EQ(input.axis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.axis("Vertical"), c.vertical);
    EXPECT_EQ(heldButtons(input), c.buttons);
  }
}

TEST(InputBindings, TheStickHasADeadZoneAndPadButtonsMap) {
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
  engine::applyGamepad(input, {.leftX = 0.6f, .leftY = -1});
  input.beginFrame();
  EXPECT_TRUE(input.button("Sprint"));           // the pad's released LB does not release it
  EXPECT_EQ(input.axis("Horizontal"), -1);       // the strongest push wins
  EXPECT_GT(input.axis("Vertical"), 0.8f);       // the keyboard's idle axis does not zero it

  engine::applyKeyboard(input, keys({}));
  input.beginFrame();
  EXPECT_FALSE(input.button("Sprint"));
  EXPECT_TRUE(input.buttonUp("Sprint"));
  EXPECT_GT(input.axis("Horizontal"), 0.4f);
}

}  // namespace
