#pragma once

#include "platform/component.h"

// The level grid of one animal kind.
class Level_Selection_Gorrila_ZR : public engine::Component {
 public:
  static int currentLevel_Two;  // the level last started from this grid in this run
};
