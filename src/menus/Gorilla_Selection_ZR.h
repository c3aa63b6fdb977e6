#pragma once

#include "platform/component.h"

// The gorilla selection screen. Its statics tell the level which gorilla plays.
class Gorilla_Selection_ZR : public engine::Component {
 public:
  static int playerSelectionIndex;  // index of the gorilla that plays
  static int checkAnimal;           // index of the gorilla to show first when the screen opens
};
