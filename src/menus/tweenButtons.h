#pragma once

#include "platform/core/component.h"

// Slides its control down into place (local y from 155 to 0) each time it is shown.
class tweenButtons : public engine::Component {
 public:
  static constexpr float kStartY = 155;     // reference pixels above the resting place
  static constexpr float kSeconds = 0.5f;   // length of the slide, unscaled

  void onEnable() override;
  void onDisable() override;
};
