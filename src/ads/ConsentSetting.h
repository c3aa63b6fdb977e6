#pragma once

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"

// The settings panel's control for the advertising-consent answer: shows it, and switches it
// between agreed and declined. Not asked yet counts as declined.
class ConsentSetting : public engine::Component {
 public:
  engine::Ref<engine::Text> label;  // "SHARE DATA: YES" or "SHARE DATA: NO"

  void onEnable() override;
  /// Agreed becomes declined, anything else agreed.
  void Toggle();

 private:
  void show();
};
