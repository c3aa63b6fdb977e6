/*
 * Turns keyboard and gamepad states into the named axes and buttons of Input, and keeps the table
 * of what drives each action. The keyboard and gamepad paths both reduce a binding to an amount
 * from 0 to 1 and share one template that writes the result to Input. InputBindings holds a
 * remappable copy of the default table; its methods check their arguments and then go through
 * bindFirst, which takes a key or control away from the other entries. The code and name lookups
 * convert keys and controls to storable numbers and back.
 */
#include "platform/canvas/input_bindings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

const std::vector<InputBinding>& inputBindings() {
  using P = PadControl;
  // The position in this list is the entry index that InputBindings takes, and the first key or
  // control of an entry is the one a remap replaces.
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

// KeyFocus looks for some of these exact strings, such as "B" and "D-pad up", and padFromName
// searches by them, so they must stay distinct and in step with both.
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
  return "?";
}

namespace {

// Analog triggers and the stick count as a held button from half way.
constexpr float kPressed = 0.5f;

/// Writes each action from `amount` (0..1 per binding): axes as the sum of their two
/// directions, buttons as held when any binding is pressed.
template <class Amount>
void apply(Input& input, const std::vector<InputBinding>& bindings, std::string_view source, Amount amount) {
  // The map keys are views into the bindings' action strings, which outlive this call. Opposite
  // directions add up: W and S held together give 1 - 1 = 0.
  std::map<std::string_view, float> axes, buttons;
  for (const InputBinding& b : bindings) {
    float a = amount(b);
    if (b.direction != 0) axes[b.action] += b.direction * a;
    else buttons[b.action] = std::max(buttons[b.action], a);
  }
  // Actions with amount 0 are written too; that is how a released key or stick clears what this
  // source set earlier.
  for (const auto& [name, value] : axes) input.setAxis(name, std::clamp(value, -1.0f, 1.0f), source);
  for (const auto& [name, value] : buttons) input.setButton(name, value >= kPressed, source);
}

struct Stick {
  float x = 0, y = 0;  // +y up
};

Stick deadZoned(float x, float upY) {
  float length = std::sqrt(x * x + upY * upY);
  // Returning here also keeps the division below away from a zero length.
  if (length <= kStickDeadZone) return {};
  // Scales the length and keeps the direction: a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
  // The cap holds a corner such as (1, 1) to length 1, about 0.71 on each axis.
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
    // Each stick direction reports only its own half of the axis, so the opposite one reads 0
    // rather than a negative amount.
    case PadControl::StickUp: return std::max(stick.y, 0.0f);
    case PadControl::StickDown: return std::max(-stick.y, 0.0f);
    case PadControl::StickLeft: return std::max(-stick.x, 0.0f);
    case PadControl::StickRight: return std::max(stick.x, 0.0f);
  }
  return 0;
}

}  // namespace

namespace {

// The lookups by code and name and padControlsGoingDown walk this list, so a control left out of
// it would not be found by them. Its order is also the order in which presses are reported.
constexpr PadControl kAllPadControls[] = {
    PadControl::A,          PadControl::B,         PadControl::X,         PadControl::Y,
    PadControl::LeftShoulder, PadControl::RightShoulder, PadControl::LeftTrigger, PadControl::RightTrigger,
    PadControl::DpadUp,     PadControl::DpadDown,  PadControl::DpadLeft,  PadControl::DpadRight,
    PadControl::StickUp,    PadControl::StickDown, PadControl::StickLeft, PadControl::StickRight,
};

Stick padStick(const GamepadState& pad) {
  // A value that is not finite counts as a centred axis. The y axis is negated below because the
  // pad reports down as positive while Stick has up as positive.
  auto clampAxis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  return deadZoned(clampAxis(pad.leftX), -clampAxis(pad.leftY));
}

// Keys without a character of their own, numbered from 1000 up. Append only: saves hold these.
const std::pair<std::string_view, int> kNamedKeys[] = {
    {"Space", 1000},      {"Return", 1001},      {"Tab", 1002},         {"Backspace", 1003},
    {"Up", 1004},         {"Down", 1005},        {"Left", 1006},        {"Right", 1007},
    {"LeftShift", 1008},  {"RightShift", 1009},  {"LeftControl", 1010}, {"RightControl", 1011},
};

/// Puts `first` in front of `list`, taking it out of where else it stood.
template <class T>
void putFirst(std::vector<T>& list, const T& first) {
  // Erasing before inserting keeps the list free of duplicates; `first` must not refer into
  // `list`, whose elements move here.
  std::erase(list, first);
  list.insert(list.begin(), first);
}

/// Binds `value` first in `entry` of `all` (the keys or the pad controls, through `listOf`), in
/// place of the first one it had. Every other entry gives `value` up; with `exchange`, one that
/// had it first gets the replaced one instead. No key ends up in two entries.
template <class T, class ListOf>
void bindFirst(std::vector<InputBinding>& all, size_t entry, const T& value, bool exchange, ListOf listOf) {
  std::vector<T>& own = listOf(all[entry]);
  if (!own.empty() && own.front() == value) return;
  // A copy, because the element it comes from is erased further down.
  std::optional<T> replaced;
  if (!own.empty()) replaced = own.front();
  for (size_t i = 0; i < all.size(); ++i) {
    if (i == entry) continue;
    std::vector<T>& other = listOf(all[i]);
    // With exchange, binding E to Jump gives Rise the Space that Jump had. Binding Up to Jump
    // instead only takes it from Forward, where it stands second, and Space is left unbound.
    bool wasFirst = !other.empty() && other.front() == value;
    std::erase(other, value);
    if (wasFirst && exchange && replaced) putFirst(other, *replaced);
  }
  // Further keys of the entry stay: {W, Up} becomes {G, Up} when G is bound, but just {Up} when Up
  // itself is moved to the front.
  if (replaced) std::erase(own, *replaced);
  putFirst(own, value);
}

auto keysOf = [](InputBinding& b) -> std::vector<std::string>& { return b.keys; };
auto padOf = [](InputBinding& b) -> std::vector<PadControl>& { return b.pad; };

}  // namespace

int keyCode(std::string_view key) {
  // "A" gives 65 and "Space" gives 1000. Lowercase letters and the empty name fall through to 0.
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) return key[0];
  for (const auto& [name, code] : kNamedKeys)
    if (name == key) return code;
  return 0;
}

std::string keyFromCode(int code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  for (const auto& [name, c] : kNamedKeys)
    if (c == code) return std::string(name);
  return {};
}

// The number follows the order of PadControl, from 1 for A to 16 for StickRight, so inserting a
// control in the middle would change the meaning of saved numbers.
int padCode(PadControl control) { return static_cast<int>(control) + 1; }

bool padFromCode(int code, PadControl& control) {
  // Searching instead of casting rejects numbers out of range and leaves `control` untouched for
  // them.
  for (PadControl c : kAllPadControls)
    if (padCode(c) == code) {
      control = c;
      return true;
    }
  return false;
}

bool padFromName(std::string_view name, PadControl& control) {
  for (PadControl c : kAllPadControls)
    if (padControlName(c) == name) {
      control = c;
      return true;
    }
  return false;
}

bool isReservedKey(std::string_view key) {
  if (key == "Escape") return true;
  // The size check keeps the letter F itself bindable, while F followed only by digits is
  // reserved.
  return key.size() >= 2 && key[0] == 'F' && std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool InputBindings::bindKey(size_t entry, std::string_view key) {
  if (entry >= bindings_.size() || isReservedKey(key) || keyCode(key) == 0) return false;
  bindFirst(bindings_, entry, std::string(key), true, keysOf);
  return true;
}

bool InputBindings::bindPad(size_t entry, PadControl control) {
  if (entry >= bindings_.size()) return false;
  bindFirst(bindings_, entry, control, true, padOf);
  return true;
}

bool InputBindings::setFirstKey(size_t entry, std::string_view key) {
  if (entry >= bindings_.size() || isReservedKey(key) || keyCode(key) == 0) return false;
  // No exchange here: while a saved set is restored entry by entry, a swap could push a replaced
  // key into an entry that was already set.
  bindFirst(bindings_, entry, std::string(key), false, keysOf);
  return true;
}

bool InputBindings::setFirstPad(size_t entry, PadControl control) {
  if (entry >= bindings_.size()) return false;
  bindFirst(bindings_, entry, control, false, padOf);
  return true;
}

InputBindings& bindingsOf(World& world) {
  if (auto* b = world.system<InputBindings>()) return *b;
  return world.addSystem(std::make_unique<InputBindings>());
}

// Uses the default table; remapped bindings take effect only through the overload that receives
// them.
void applyKeyboard(Input& input, const std::function<bool(std::string_view key)>& held, std::string_view source) {
  applyKeyboard(input, inputBindings(), held, source);
}

void applyKeyboard(Input& input, const std::vector<InputBinding>& bindings,
                   const std::function<bool(std::string_view key)>& held, std::string_view source) {
  apply(input, bindings, source, [&](const InputBinding& b) {
    return std::any_of(b.keys.begin(), b.keys.end(), [&](const std::string& k) { return held(k); }) ? 1.0f : 0.0f;
  });
}

void applyGamepad(Input& input, const GamepadState& pad, std::string_view source) {
  applyGamepad(input, inputBindings(), pad, source);
}

void applyGamepad(Input& input, const std::vector<InputBinding>& bindings, const GamepadState& pad,
                  std::string_view source) {
  // Worked out once for all bindings, since the dead zone depends on both stick axes together.
  Stick stick = padStick(pad);
  apply(input, bindings, source, [&](const InputBinding& b) {
    float a = 0;
    // The strongest control wins, so a half-pulled trigger does not weaken a pressed shoulder
    // button.
    for (PadControl c : b.pad) a = std::max(a, padAmount(pad, stick, c));
    return a;
  });
}

std::vector<PadControl> padControlsGoingDown(const GamepadState& before, const GamepadState& now) {
  Stick was = padStick(before), is = padStick(now);
  std::vector<PadControl> down;
  for (PadControl c : kAllPadControls)
    if (padAmount(now, is, c) >= kPressed && padAmount(before, was, c) < kPressed) down.push_back(c);
  return down;
}

}  // namespace engine
