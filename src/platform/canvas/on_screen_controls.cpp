#include "platform/canvas/on_screen_controls.h"

#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace engine {

void Joystick::onPointerDrag(const PointerEvent& event) {
  float r = radius > 0 ? radius : 0.5f * std::min(event.width, event.height);
  if (r <= 0) return;
  travel_ = r;
  float x = event.localX / r;
  float y = event.localY / r;
  float length = std::sqrt(x * x + y * y);
  if (length > 1) {
    // Beyond the rim the stick stays at full deflection, in the pointer's direction.
    x /= length;
    y /= length;
    length = 1;
  }
  if (length < deadZone) x = y = 0;
  feed(x, y);
}

void Joystick::feed(float x, float y) {
  x_ = x;
  y_ = y;
  if (RectTransform* knob = handle.get()) knob->setAnchoredPosition({x * travel_, y * travel_});
  Input& input = world().input();
  input.setAxis(horizontalAxis, x, source);
  input.setAxis(verticalAxis, y, source);
}

void InputButton::setHeld(bool held) {
  held_ = held;
  world().input().setButton(buttonName, held, source + ":" + buttonName);
}

namespace {

const Registration<Joystick> kJoystick([] {
  return ClassBuilder<Joystick>("Joystick")
      .field("horizontalAxis", &Joystick::horizontalAxis)
      .field("verticalAxis", &Joystick::verticalAxis)
      .field("source", &Joystick::source)
      .field("radius", &Joystick::radius)
      .field("deadZone", &Joystick::deadZone)
      .field("handle", &Joystick::handle)
      .build();
});
const Registration<InputButton> kInputButton([] {
  return ClassBuilder<InputButton>("InputButton")
      .field("buttonName", &InputButton::buttonName)
      .field("source", &InputButton::source)
      .build();
});

}  // namespace

}  // namespace engine
