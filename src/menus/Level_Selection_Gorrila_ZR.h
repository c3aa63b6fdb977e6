#pragma once

#include "menus/level_grid.h"
#include "platform/core/run_state.h"

// The gorilla's level grid ("LevelLock_Two", "CurrentLevel_Two"); it writes no "check" debug lines.
class Level_Selection_Gorrila_ZR : public LevelGrid {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    int currentLevel_Two = 0;  // the level last started from this grid in this run
    bool checkFreeMode = false;  // free mode is open for this kind; set each time the grid opens
  };
  static constexpr engine::RunValue<&Statics::currentLevel_Two> currentLevel_Two{};
  static constexpr engine::RunValue<&Statics::checkFreeMode> checkFreeMode{};

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Gorrila_ZR();
};
