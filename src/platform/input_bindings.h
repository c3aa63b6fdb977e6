#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace engine {

/// A control of a game controller, as the bindings name them.
enum class PadControl {
  A, B, X, Y,
  LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  StickUp, StickDown, StickLeft, StickRight,  // the left stick
};

/// What the front end read from one game controller this frame.
struct GamepadState {
  float leftX = 0, leftY = 0;  // -1..1; +x right, +y down (pushed towards the player), as SDL reports
  float leftTrigger = 0, rightTrigger = 0;  // 0..1
  bool a = false, b = false, x = false, y = false;
  bool leftShoulder = false, rightShoulder = false;
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

/// One action and what drives it. An axis action is written twice, once per direction.
struct InputBinding {
  std::string action;  // an input axis or button name
  float direction;     // +1 or -1 along an axis; 0 for a button
  std::string label;   // what the settings panel shows
  std::vector<std::string> keys;
  std::vector<PadControl> pad;
};

/// The bindings, in the order the settings panel lists them: the axes "Horizontal" and
/// "Vertical", the buttons "Sprint", "Jump", "Fire", "Up", "Down", and the attack buttons
/// "Attack", "Attack1", "Attack2" that a level binds to its attack controls.
const std::vector<InputBinding>& inputBindings();

/// "A", "LB", "RT", "D-pad up", "Left stick up", ...
std::string_view padControlName(PadControl control);

/// How far the stick must move before it counts; the rest of its travel is rescaled to 0..1.
inline constexpr float kStickDeadZone = 0.2f;

inline constexpr std::string_view kKeyboardSource = "keyboard";
inline constexpr std::string_view kGamepadSource = "gamepad";

/// Writes every binding's axis or button from the keys held, under `source`. Key names are the
/// input's own ("W", "Up", "LeftShift", "Space", ...).
void applyKeyboard(Input& input, const std::function<bool(std::string_view key)>& held,
                   std::string_view source = kKeyboardSource);
/// Writes every binding's axis or button from one controller, under `source` (one per
/// controller, so that devices do not overwrite each other).
void applyGamepad(Input& input, const GamepadState& pad, std::string_view source = kGamepadSource);

}  // namespace engine
