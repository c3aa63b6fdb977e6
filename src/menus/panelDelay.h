#pragma once

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"

// A waiting panel that closes itself: fills its bar over `TimeDelay` seconds of game time,
// then hides its own object. Shown again, it starts over from an empty bar.
class panelDelay : public engine::Component {
 public:
  engine::Ref<engine::Image> Bar;  // the progress bar
  float TimeDelay = 1;             // game seconds for the bar to fill
  bool check = false;              // the panel has finished and hidden itself

  void onEnable() override;
  void update() override;
};
