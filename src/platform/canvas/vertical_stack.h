#pragma once

#include "platform/core/component.h"

namespace engine {

/// Lays the shown children of its canvas control out from the top down, each below the one
/// before with `spacing` between, so that the first one shown always sits at the top whichever
/// others are hidden. Children keep their horizontal place.
class VerticalStack : public Component {
 public:
  float spacing = 6;  // reference pixels

  void start() override { arrange(); }
  void update() override { arrange(); }
  void arrange();
};

}  // namespace engine
