#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas_controls.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// Clicks an on-screen button when an input button goes down, so keys and pads reach the attack
// controls. A locked (not interactable) control ignores them, as it ignores touches.
class ButtonKeys : public engine::Component {
 public:
  struct Key {
    std::string input;  // an input facility button: "Attack", "Fire", ...
    engine::Ref<engine::Button> button;
  };
  std::vector<Key> keys;

  void update() override;
};
