/*
 * Turns the keys held or the state of one game controller into the axes and buttons of Input, by
 * way of a single table of bindings. applyKeyboard and applyGamepad each supply a function that
 * says how far a binding is pressed, from 0 to 1, and apply combines those amounts per action and
 * writes them under the caller's source. Actions at rest are written too, which is how a release
 * reaches Input.
 */
#include "platform/input_bindings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

const std::vector<InputBinding>& inputBindings() {
  using P = PadControl;
  // Built on the first call and kept for the whole run, so references and views into it stay
  // valid.
  static const std::vector<InputBinding> kBindings = {
      {"Vertical", +1, "Forward", {"W", "Up"}, {P::StickUp}},
      {"Vertical", -1, "Back", {"S", "Down"}, {P::StickDown}},
      {"Horizontal", -1, "Left", {"A", "Left"}, {P::StickLeft}},
      {"Horizontal", +1, "Right", {"D", "Right"}, {P::StickRight}},
      {"Sprint", 0, "Sprint", {"LeftShift", "RightShift"}, {P::LeftShoulder, P::LeftTrigger}},
      {"Jump", 0, "Jump", {"Space"}, {P::A}},
      {"Fire", 0, "Breathe fire", {"F", "LeftControl"}, {P::B, P::RightTrigger}},
      {"Up", 0, "Rise", {"E"}, {P::DpadUp}},
      {"Down", 0, "Sink", {"Q"}, {P::DpadDown}},
      {"Attack", 0, "Attack", {"J"}, {P::X}},
      {"Attack1", 0, "Second attack", {"K"}, {P::Y}},
      {"Attack2", 0, "Third attack", {"L"}, {P::RightShoulder}},
  };
  return kBindings;
}

std::string_view padControlName(PadControl control) {
  switch (control) {
    case PadControl::A: return "A";
    case PadControl::B: return "B";
    case PadControl::X: return "X";
    case PadControl::Y: return "Y";
    case PadControl::LeftShoulder: return "LB";
    case PadControl::RightShoulder: return "RB";
    case PadControl::LeftTrigger: return "LT";
    case PadControl::RightTrigger: return "RT";
    case PadControl::DpadUp: return "D-pad up";
    case PadControl::DpadDown: return "D-pad down";
    case PadControl::DpadLeft: return "D-pad left";
    case PadControl::DpadRight: return "D-pad right";
    case PadControl::StickUp: return "Left stick up";
    case PadControl::StickDown: return "Left stick down";
    case PadControl::StickLeft: return "Left stick left";
    case PadControl::StickRight: return "Left stick right";
  }
  // Reached only by a value outside the enum.
  return "?";
}

namespace {

// Analog triggers and the stick count as a held button from half way.
constexpr float kPressed = 0.5f;

/// Writes each action from `amount` (0..1 per binding): axes as the sum of their two
/// directions, buttons as held when any binding is pressed.
template <class Amount>
void apply(Input& input, std::string_view source, Amount amount) {
  // The keys are views of the action strings in the static table, so nothing is copied.
  std::map<std::string_view, float> axes, buttons;
  for (const InputBinding& b : inputBindings()) {
    float a = amount(b);
    // Opposite directions cancel: W and S held together give +1 - 1 = 0 on "Vertical".
    if (b.direction != 0) axes[b.action] += b.direction * a;
    else buttons[b.action] = std::max(buttons[b.action], a);
  }
  for (const auto& [name, value] : axes) input.setAxis(name, std::clamp(value, -1.0f, 1.0f), source);
  for (const auto& [name, value] : buttons) input.setButton(name, value >= kPressed, source);
}

struct Stick {
  float x = 0, y = 0;  // +y up
};

// Rescales the length and keeps the direction. With a dead zone of 0.2, (0.6, 0) becomes (0.6 -
// 0.2) / 0.8 = 0.5 along x, without a jump at the edge of the zone. A corner reading of (1, 1) is
// capped to length 1, about 0.71 on each axis. The early return also keeps a zero length out of
// the division.
Stick deadZoned(float x, float upY) {
  float length = std::sqrt(x * x + upY * upY);
  if (length <= kStickDeadZone) return {};
  float scale = std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f) / length;
  return {x * scale, upY * scale};
}

float padAmount(const GamepadState& pad, const Stick& stick, PadControl c) {
  switch (c) {
    case PadControl::A: return pad.a;
    case PadControl::B: return pad.b;
    case PadControl::X: return pad.x;
    case PadControl::Y: return pad.y;
    case PadControl::LeftShoulder: return pad.leftShoulder;
    case PadControl::RightShoulder: return pad.rightShoulder;
    case PadControl::LeftTrigger: return std::clamp(pad.leftTrigger, 0.0f, 1.0f);
    case PadControl::RightTrigger: return std::clamp(pad.rightTrigger, 0.0f, 1.0f);
    case PadControl::DpadUp: return pad.dpadUp;
    case PadControl::DpadDown: return pad.dpadDown;
    case PadControl::DpadLeft: return pad.dpadLeft;
    case PadControl::DpadRight: return pad.dpadRight;
    // Each direction sees only its own half of the travel: y = -0.7 gives 0 for up and 0.7 for
    // down, which apply adds up to -0.7.
    case PadControl::StickUp: return std::max(stick.y, 0.0f);
    case PadControl::StickDown: return std::max(-stick.y, 0.0f);
    case PadControl::StickLeft: return std::max(-stick.x, 0.0f);
    case PadControl::StickRight: return std::max(stick.x, 0.0f);
  }
  return 0;
}

}  // namespace

void applyKeyboard(Input& input, const std::function<bool(std::string_view key)>& held, std::string_view source) {
  apply(input, source, [&](const InputBinding& b) {
    return std::any_of(b.keys.begin(), b.keys.end(), [&](const std::string& k) { return held(k); }) ? 1.0f : 0.0f;
  });
}

void applyGamepad(Input& input, const GamepadState& pad, std::string_view source) {
  // std::clamp would let a NaN through, so a reading that is not finite counts as centred.
  auto clampAxis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  // The pad reports +y down while Stick has +y up, hence the minus.
  Stick stick = deadZoned(clampAxis(pad.leftX), -clampAxis(pad.leftY));
  apply(input, source, [&](const InputBinding& b) {
    float a = 0;
    // The control pressed furthest decides, so a shoulder button and a trigger bound to one action
    // do not add up.
    for (PadControl c : b.pad) a = std::max(a, padAmount(pad, stick, c));
    return a;
  });
}

}  // namespace engine
