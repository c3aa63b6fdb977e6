/*
 * Ties the shared LevelGrid to the gorilla's saved keys and run values through kGrid, which the
 * constructor passes to the base.
 */
#include "menus/Level_Selection_Gorrila_ZR.h"

#include "platform/core/class_info.h"
#include "state/saved_keys.h"

// The values are matched by position, so their order must follow LevelGrid::Kind. The closing
// false is where this grid differs from the dinosaur's and the snake's.
const LevelGrid::Kind Level_Selection_Gorrila_ZR::kGrid{
    keys::kLevelLockTwo, keys::kCurrentLevelTwo, []() -> bool& { return Level_Selection_Gorrila_ZR::checkFreeMode.ref(); },
    []() -> int& { return Level_Selection_Gorrila_ZR::currentLevel_Two.ref(); }, false};

namespace {

const engine::Registration<Level_Selection_Gorrila_ZR> kRegistration([] {
  engine::ClassBuilder<Level_Selection_Gorrila_ZR> b("Level_Selection_Gorrila_ZR");
  addLevelGridMembers(b);
  return b.staticField("currentLevel_Two", &Level_Selection_Gorrila_ZR::currentLevel_Two)
      .staticField("checkFreeMode", &Level_Selection_Gorrila_ZR::checkFreeMode)
      .build();
});

}  // namespace

Level_Selection_Gorrila_ZR::Level_Selection_Gorrila_ZR() : LevelGrid(kGrid) {}
