#pragma once

#include "menus/level_grid.h"
#include "platform/core/run_state.h"

// The dinosaur's level grid ("LevelLock", "CurrentLevel").
class Level_Selection_Dino_ZR : public LevelGrid {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    int currentLevel = 0;  // the level last started from this grid in this run
    bool checkFreeMode = false;  // free mode is open for this kind; set each time the grid opens
  };
  static constexpr engine::RunValue<&Statics::currentLevel> currentLevel{};
  static constexpr engine::RunValue<&Statics::checkFreeMode> checkFreeMode{};

  static const Kind kGrid;  // its keys and statics, as the grid uses them

  Level_Selection_Dino_ZR();
};
