#pragma once

#include "platform/core/component.h"

// Spins its object about any of its own three axes at a constant rate, on game time.
class rotation1 : public engine::Component {
 public:
  bool x = false;
  bool y = false;
  bool z = false;
  float speed = 5;  // degrees per second

  void update() override;
};
