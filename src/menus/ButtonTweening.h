#pragma once

#include "platform/core/component.h"

// Slides its control sideways to local x `value` each time it is shown, and leaves it there.
class ButtonTweening : public engine::Component {
 public:
  static constexpr float kSeconds = 0.5f;  // length of the slide, unscaled

  float value = 0;  // resting local x, reference pixels

  void onEnable() override;
};
