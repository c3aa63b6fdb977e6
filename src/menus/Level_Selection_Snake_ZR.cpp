/*
 * Ties the shared LevelGrid to the snake's saved keys and run values through kGrid, which the
 * constructor passes to the base.
 */
#include "menus/Level_Selection_Snake_ZR.h"

#include "platform/core/class_info.h"
#include "state/saved_keys.h"

// Each lambda looks its run value up when called and returns a reference, so the grid works on the
// current value and not on a copy.
const LevelGrid::Kind Level_Selection_Snake_ZR::kGrid{
    keys::kLevelLockThree, keys::kCurrentLevelThree, []() -> bool& { return Level_Selection_Snake_ZR::checkFreeMode.ref(); },
    []() -> int& { return Level_Selection_Snake_ZR::currentLevel_Three.ref(); }, true};

namespace {

const engine::Registration<Level_Selection_Snake_ZR> kRegistration([] {
  engine::ClassBuilder<Level_Selection_Snake_ZR> b("Level_Selection_Snake_ZR");
  addLevelGridMembers(b);
  return b.staticField("currentLevel_Three", &Level_Selection_Snake_ZR::currentLevel_Three)
      .staticField("checkFreeMode", &Level_Selection_Snake_ZR::checkFreeMode)
      .build();
});

}  // namespace

Level_Selection_Snake_ZR::Level_Selection_Snake_ZR() : LevelGrid(kGrid) {}
