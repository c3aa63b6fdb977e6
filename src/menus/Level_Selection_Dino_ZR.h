#pragma once

#include "platform/component.h"

// The level grid of one animal kind.
class Level_Selection_Dino_ZR : public engine::Component {
 public:
  static int currentLevel;  // the level last started from this grid in this run
};
