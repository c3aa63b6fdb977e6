#pragma once

#include "platform/core/component.h"

// Removes its object a set time after it starts.
class DestroyP : public engine::Component {
 public:
  float value = 0;  // seconds of game time

  void start() override;
};
