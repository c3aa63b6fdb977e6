#pragma once

#include <string>
#include <string_view>

#include "platform/canvas/canvas.h"

// The on-screen joystick and buttons that touch and the mouse drive. They write into the input
// facility under their own source name, so the keyboard, a gamepad and scripts can hold the same
// axes and buttons at the same time (the frame sees the strongest of them).
namespace engine {

/// A virtual stick: dragging away from the control's centre, up to `radius`, sets two axes in
/// -1..1; letting go (or hiding the control) sets them back to 0.
class Joystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string source = "joystick";  // input source name; give each stick on screen its own
  float radius = 0;                 // reference pixels of travel; 0: half the control's smaller side
  float deadZone = 0.05f;           // a deflection below this fraction reads 0
  Ref<RectTransform> handle;        // the knob, moved with the drag (optional)

  /// The axes as this stick feeds them now.
  float horizontal() const { return x_; }
  float vertical() const { return y_; }

  bool handlesPointerEvents() const override { return true; }
  void onPointerDrag(const PointerEvent& event) override;
  void onPointerUp() override { release(); }
  void onDisable() override { release(); }
  /// Back to the centre: the axes read 0.
  void release() { feed(0, 0); }

 private:
  void feed(float x, float y);
  float x_ = 0, y_ = 0;
  float travel_ = 0;  // reference pixels of the last drag's radius, for the knob
};

/// A virtual button: held while a pointer presses it, fed as the named input button ("Jump",
/// "Sprint", "Fire", "Up", "Down").
class InputButton : public Component {
 public:
  std::string buttonName = "Fire";
  std::string source = "touch";  // input source name; a button name makes it unique per control

  bool held() const { return held_; }

  bool handlesPointerEvents() const override { return true; }
  void onPointerDown() override { setHeld(true); }
  void onPointerUp() override { setHeld(false); }
  void onDisable() override { setHeld(false); }
  void release() { setHeld(false); }

 private:
  void setHeld(bool held);
  bool held_ = false;
};

/// On the object that holds the on-screen controls: they show, and take pointers, only while
/// the player plays by touch (or the mouse). Keys or a gamepad hide them, and what they held
/// lets go; the next touch brings them back, and lands on them.
class TouchControls : public Component {
 public:
  bool shown() const;

  void update() override;

 private:
  bool wasShown_ = true;
};

/// On a control's label: shows the key that the bindings give `action` now (the first one),
/// so a rebound key shows at once.
class KeyHint : public Component {
 public:
  std::string action;  // an input button name ("Jump", "Attack1", ...)

  void start() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
};

/// How a key name reads on a small label: "LeftShift" as "SHIFT", "Space" as "SPACE".
std::string keyCaption(std::string_view key);

}  // namespace engine
