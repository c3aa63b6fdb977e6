#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

// One pooled pop-up label: each time it is shown it drifts by a random offset and hides itself
// after DestroyTime seconds.
class FloatingText : public engine::Component {
 public:
  float DestroyTime = 1;                         // seconds of game time it stays visible
  engine::Vec3 RandomizeIntensity{0, 0, 0};      // largest random offset per axis, reference pixels

  void onEnable() override;
  /// Hides the label.
  void disableObject();
};
