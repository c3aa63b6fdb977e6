#pragma once

#include "menus/level_grid.h"

// The snake's level grid ("LevelLock_Three", "CurrentLevel_Three").
class Level_Selection_Snake_ZR : public LevelGrid {
 public:
  static int currentLevel_Three;  // the level last started from this grid in this run
  static bool checkFreeMode;      // free mode is open for this kind; set each time the grid opens

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Snake_ZR();
};
