#pragma once

#include "platform/component.h"

// The dino selection screen. Its statics tell the level which dino plays.
class Dino_Selection_ZR : public engine::Component {
 public:
  static int playerSelectionIndex;  // index of the dino that plays
  static int checkAnimal;           // index of the dino to show first when the screen opens
};
