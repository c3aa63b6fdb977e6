/*
 * Turns pointer events on canvas controls into input axes and buttons, each written to the world's
 * input under a source name. Drags, releases and disabling all end in one private setter per
 * control, so the stored state and the input facility change together. A container component
 * releases what its controls hold once touch stops being the last device used, and a label
 * component copies its caption from the current bindings.
 */
#include "platform/canvas/on_screen_controls.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/canvas/input_bindings.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace engine {

void Joystick::onPointerDrag(const PointerEvent& event) {
  // With radius 0, a control of 200 by 120 gives r = 60, so a pointer 90 to the right reads 1.5
  // and is cut to 1.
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
  // Tested on the length, not per axis, so a slight sideways lean in a long push survives.
  // Deflections past the zone are not rescaled.
  if (length < deadZone) x = y = 0;
  feed(x, y);
}

void Joystick::feed(float x, float y) {
  x_ = x;
  y_ = y;
  // The knob follows the clamped values, so it stops at the rim. Before any drag travel_ is 0,
  // which leaves it centred.
  if (RectTransform* knob = handle.get()) knob->setAnchoredPosition({x * travel_, y * travel_});
  Input& input = world().input();
  input.setAxis(horizontalAxis, x, source);
  input.setAxis(verticalAxis, y, source);
}

void InputButton::setHeld(bool held) {
  held_ = held;
  world().input().setButton(buttonName, held, source + ":" + buttonName);
}

bool TouchControls::shown() const { return world().input().lastDevice() == InputDevice::Touch; }

void TouchControls::update() {
  bool now = shown();
  // Acts only on the change from shown to hidden. wasShown_ starts true, so a first update without
  // touch releases too.
  if (wasShown_ && !now) {
    // Hidden under a held finger: nothing stays pressed or pushed.
    std::vector<GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (auto* stick = o->getComponent<Joystick>()) stick->release();
      if (auto* button = o->getComponent<InputButton>()) button->release();
      for (GameObject* child : o->children()) stack.push_back(child);
    }
  }
  wasShown_ = now;
}

std::string keyCaption(std::string_view key) {
  static const std::pair<std::string_view, std::string_view> kShort[] = {
      {"LeftShift", "SHIFT"}, {"RightShift", "SHIFT"}, {"LeftControl", "CTRL"}, {"RightControl", "CTRL"},
      {"Space", "SPACE"},     {"Return", "ENTER"},     {"Backspace", "BKSP"},   {"Tab", "TAB"},
      {"Up", "UP"},           {"Down", "DOWN"},        {"Left", "LEFT"},        {"Right", "RIGHT"}};
  for (auto [name, caption] : kShort)
    if (key == name) return std::string(caption);
  return std::string(key);
}

void KeyHint::refresh() {
  auto* text = getComponent<Text>();
  if (!text) return;
  std::string caption;
  // The first binding in order wins; with no match the caption stays empty and clears the label.
  for (const InputBinding& b : bindingsOf(world()).all())
    if (b.action == action && b.direction == 0 && !b.keys.empty()) {
      caption = keyCaption(b.keys.front());
      break;
    }
  if (text->text != caption) text->text = caption;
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
const Registration<TouchControls> kTouchControls([] { return ClassBuilder<TouchControls>("TouchControls").build(); });
const Registration<KeyHint> kKeyHint([] {
  return ClassBuilder<KeyHint>("KeyHint").field("action", &KeyHint::action).build();
});

}  // namespace

}  // namespace engine
