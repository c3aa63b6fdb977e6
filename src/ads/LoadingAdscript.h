#pragma once

#include "platform/core/component.h"

// Put on a panel: hides the panel 8 seconds (game time) after each time it is shown.
class LoadingAdscript : public engine::Component {
 public:
  static constexpr float kShownSeconds = 8;

  void onEnable() override;
  /// Hides the panel.
  void off();
};
