#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"

// Highlights the card of the animal kind whose mode flag is 1. The kind panel's opening and its
// kind buttons change the flags; the buttons call `refresh` after their operation ran.
class KindHighlight : public engine::Component {
 public:
  std::array<engine::Ref<engine::GameObject>, 3> glows;  // dinosaur, gorilla, snake

  void onEnable() override { refresh(); }
  void refresh();
};
