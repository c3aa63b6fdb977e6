#pragma once

#include "platform/component.h"

// The snake selection screen. Its statics tell the level which snake plays.
class Snake_Selection_ZR : public engine::Component {
 public:
  static int playerSelectionIndex;  // index of the snake that plays
  static int checkAnimal;           // index of the snake to show first when the screen opens
};
