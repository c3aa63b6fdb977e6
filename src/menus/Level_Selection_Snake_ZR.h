#pragma once

#include "menus/level_grid.h"
#include "platform/core/run_state.h"

// The snake's level grid ("LevelLock_Three", "CurrentLevel_Three").
class Level_Selection_Snake_ZR : public LevelGrid {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    int currentLevel_Three = 0;  // the level last started from this grid in this run
    bool checkFreeMode = false;  // free mode is open for this kind; set each time the grid opens
  };
  static constexpr engine::RunValue<&Statics::currentLevel_Three> currentLevel_Three{};
  static constexpr engine::RunValue<&Statics::checkFreeMode> checkFreeMode{};

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Snake_ZR();
};
