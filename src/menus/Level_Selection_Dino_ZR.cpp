/*
 * Ties the shared LevelGrid to the dinosaur's saved keys and run values through kGrid, which the
 * constructor passes to the base.
 */
#include "menus/Level_Selection_Dino_ZR.h"

#include "platform/core/class_info.h"
#include "state/saved_keys.h"

// The lambdas return references, so the grid can write straight into this class's run values.
const LevelGrid::Kind Level_Selection_Dino_ZR::kGrid{
    keys::kLevelLock, keys::kCurrentLevel, []() -> bool& { return Level_Selection_Dino_ZR::checkFreeMode.ref(); },
    []() -> int& { return Level_Selection_Dino_ZR::currentLevel.ref(); }, true};

namespace {

const engine::Registration<Level_Selection_Dino_ZR> kRegistration([] {
  engine::ClassBuilder<Level_Selection_Dino_ZR> b("Level_Selection_Dino_ZR");
  addLevelGridMembers(b);
  return b.staticField("currentLevel", &Level_Selection_Dino_ZR::currentLevel)
      .staticField("checkFreeMode", &Level_Selection_Dino_ZR::checkFreeMode)
      .build();
});

}  // namespace

Level_Selection_Dino_ZR::Level_Selection_Dino_ZR() : LevelGrid(kGrid) {}
