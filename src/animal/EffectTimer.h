#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

// Gives an effect a lifetime: destroys its object `seconds` of game time after it starts.
class EffectTimer : public engine::Component {
 public:
  float seconds = 1;

  void start() override;

 private:
  engine::Routine expire();
};
