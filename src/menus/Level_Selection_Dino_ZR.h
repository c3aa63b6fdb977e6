#pragma once

#include "menus/level_grid.h"

// The dinosaur's level grid ("LevelLock", "CurrentLevel").
class Level_Selection_Dino_ZR : public LevelGrid {
 public:
  static int currentLevel;    // the level last started from this grid in this run
  static bool checkFreeMode;  // free mode is open for this kind; set each time the grid opens

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Dino_ZR();
};
