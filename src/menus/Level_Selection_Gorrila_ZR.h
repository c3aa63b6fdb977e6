#pragma once

#include "menus/level_grid.h"

// The gorilla's level grid ("LevelLock_Two", "CurrentLevel_Two"); it writes no "check" debug lines.
class Level_Selection_Gorrila_ZR : public LevelGrid {
 public:
  static int currentLevel_Two;  // the level last started from this grid in this run
  static bool checkFreeMode;    // free mode is open for this kind; set each time the grid opens

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Gorrila_ZR();
};
