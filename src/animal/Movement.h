#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

// Moves its object at a constant velocity, on game time.
class Movement : public engine::Component {
 public:
  engine::Vec3 movementVector;  // world units per second

  void update() override;
};
