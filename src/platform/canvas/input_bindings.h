#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/input.h"
#include "platform/core/world.h"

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

/// The default bindings, in the order the settings panel lists them: the axes "Horizontal" and
/// "Vertical", the buttons "Sprint", "Jump", "Fire", "Up", "Down", and the attack buttons
/// "Attack", "Attack1", "Attack2" that a level binds to its attack controls.
const std::vector<InputBinding>& inputBindings();

/// A stable number for a key name, for saving: letters and digits by their character, the rest
/// from 1000 up; 0 for a name that cannot be bound. keyFromCode gives the name back, empty for
/// a number that is no key.
int keyCode(std::string_view key);
std::string keyFromCode(int code);
/// 1 + the control's place in PadControl; 0 for none. padFromCode: false for a number that is
/// no control.
int padCode(PadControl control);
bool padFromCode(int code, PadControl& control);
/// The control of a padControlName; false for a name that is none.
bool padFromName(std::string_view name, PadControl& control);
/// Keys the window and the menus keep for themselves (Escape, F1 to F12): never bound.
bool isReservedKey(std::string_view key);

/// The bindings in use: the defaults, with the first key and the first gamepad control of each
/// entry remappable. A key or control that another entry has first moves to that entry in
/// exchange for the one it replaces; as a further key of another entry it is taken from it.
class InputBindings final : public System {
 public:
  InputBindings() : bindings_(inputBindings()) {}

  const std::vector<InputBinding>& all() const { return bindings_; }
  /// False (and nothing changes) for an entry out of range or a key that cannot be bound.
  bool bindKey(size_t entry, std::string_view key);
  bool bindPad(size_t entry, PadControl control);
  /// Sets the first key or control without exchanging (for restoring a saved set); the same
  /// rules for what may be bound.
  bool setFirstKey(size_t entry, std::string_view key);
  bool setFirstPad(size_t entry, PadControl control);
  void reset() { bindings_ = inputBindings(); }

 private:
  std::vector<InputBinding> bindings_;
};

/// The world's bindings, added when it has none.
InputBindings& bindingsOf(World& world);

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
void applyKeyboard(Input& input, const std::vector<InputBinding>& bindings,
                   const std::function<bool(std::string_view key)>& held, std::string_view source = kKeyboardSource);
/// Writes every binding's axis or button from one controller, under `source` (one per
/// controller, so that devices do not overwrite each other).
void applyGamepad(Input& input, const GamepadState& pad, std::string_view source = kGamepadSource);
void applyGamepad(Input& input, const std::vector<InputBinding>& bindings, const GamepadState& pad,
                  std::string_view source = kGamepadSource);
/// The controls pressed in `now` (from half way, the stick after its dead zone) but not in `before`.
std::vector<PadControl> padControlsGoingDown(const GamepadState& before, const GamepadState& now);

}  // namespace engine
