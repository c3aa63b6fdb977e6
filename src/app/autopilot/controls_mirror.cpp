/*
 * Recolours pressed controls and leans the stick's knob to match the input's state. A call to
 * show() ages the lit entries, presses again what is held or was just tapped, then restores those
 * whose time fell below zero. lit_ keeps one entry per lit image, with the colour to put back.
 */
#include "app/autopilot/controls_mirror.h"

#include <algorithm>
#include <vector>

#include "app/autopilot/panels.h"
#include "platform/canvas/on_screen_controls.h"

namespace app::pilot {

void ControlsMirror::show(float seconds) {
  // Ageing comes first: a held button drops below 0 here and press() lifts it back to 0, which the
  // sweep keeps. Once let go it stays negative and goes out.
  for (Lit& l : lit_) l.left -= seconds;
  engine::GameObject* controls = world_.find("Canvas/Controls");
  if (controls && controls->activeInHierarchy()) {
    showStick(*controls);
    engine::Input& input = world_.input();
    std::vector<engine::GameObject*> stack{controls};
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      // A held button shows pressed while held; a tap for a moment.
      if (auto* button = o->getComponent<engine::InputButton>(); button && input.button(button->buttonName))
        press(o->getComponent<engine::Image>(), 0);
      for (engine::GameObject* child : o->children()) stack.push_back(child);
    }
  }
  // Outside the check above, so a tap shows even while the controls are hidden.
  if (engine::GameObject* pressed = lastPress(world_)) press(pressed->getComponent<engine::Image>(), kPressShown);
  // What is no longer held or shown goes back to its own colour.
  std::erase_if(lit_, [](const Lit& l) {
    engine::Image* image = l.image.get();
    if (!image) return true;
    if (l.left >= 0) return false;
    image->color = l.color;
    return true;
  });
}

void ControlsMirror::showStick(engine::GameObject& controls) {
  engine::GameObject* object = controls.find("Joystick");
  auto* stick = object ? object->getComponent<engine::Joystick>() : nullptr;
  engine::RectTransform* knob = stick ? stick->handle.get() : nullptr;
  auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
  // A finger on the stick moves the knob itself.
  if (!knob || !rect || stick->horizontal() != 0 || stick->vertical() != 0) return;
  // Without a radius the travel is half the shorter side: a 200 by 160 stick gives 80, so an axis
  // at 0.5 puts the knob 40 out.
  float travel = stick->radius > 0 ? stick->radius : 0.5f * std::min(rect->sizeDelta.x, rect->sizeDelta.y);
  engine::Input& input = world_.input();
  knob->setAnchoredPosition({input.axis(stick->horizontalAxis) * travel, input.axis(stick->verticalAxis) * travel});
}

void ControlsMirror::press(engine::Image* image, float seconds) {
  if (!image) return;
  // A lit image keeps its first saved colour; a second entry would save the darkened one and
  // darken it again, 1.0 to 0.55 to about 0.30.
  for (Lit& l : lit_)
    if (l.image.get() == image) {
      l.left = std::max(l.left, seconds);
      return;
    }
  lit_.push_back({image, image->color, seconds});
  image->color = pressedLook(image->color);
}

void ControlsMirror::restoreAll() {
  for (Lit& l : lit_)
    if (engine::Image* image = l.image.get()) image->color = l.color;
  lit_.clear();
}

}  // namespace app::pilot
