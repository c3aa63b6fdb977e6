#pragma once

#include "platform/component.h"

namespace engine {

/// The start-up splash: shows for a moment, then loads the first scene of the game.
class SplashScreen : public Component {
 public:
  float seconds = 1.5f;  // game seconds the splash stays
  int nextScene = 1;     // build index loaded afterwards

  void start() override;
  void update() override;

 private:
  double shownAt_ = 0;
  bool leaving_ = false;
};

}  // namespace engine
