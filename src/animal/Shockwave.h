#pragma once

#include "platform/core/component.h"

// The push of the gorilla's hammer punch: once, when it starts, every loose body within `radius`
// of its object is thrown away from it and a little up. The player's own body is left alone.
class Shockwave : public engine::Component {
 public:
  float radius = 8;    // metres
  float impulse = 60;  // N s at the centre, falling to 0 at the radius

  void start() override;
};
