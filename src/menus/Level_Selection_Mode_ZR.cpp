#include "menus/Level_Selection_Mode_ZR.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

namespace {

// A kind's grid is its first two objects.
void showGrid(const std::vector<engine::Ref<engine::GameObject>>& objects) {
  for (size_t i = 0; i < objects.size() && i < 2; ++i)
    if (engine::GameObject* o = objects[i].get()) o->setActive(true);
}

}  // namespace

void Level_Selection_Mode_ZR::awake() {
  auto& store = world().store();
  world().time().setTimeScale(1);
  if (store.getInt(catalogue::cities()[0].flag) == 1)
    if (engine::GameObject* city = toonCity.get()) city->setActive(true);
  if (store.getInt(catalogue::cities()[1].flag) == 1)
    if (engine::GameObject* city = UrbanCity.get()) city->setActive(true);
  if (store.getInt(keys::kDinoMode) != 1 && store.getInt(keys::kGorillaMode) != 1 &&
      store.getInt(keys::kSnakeMode) != 1) {
    // No kind recorded (the scene was opened directly): without a grid the screen would have no
    // way on or back, so the dinosaur's grid opens, as the first kind.
    debugLog("level: no animal kind chosen; showing the dinosaur's levels");
    store.setInt(keys::kDinoMode, 1);
  }
  if (store.getInt(keys::kGorillaMode) == 1) showGrid(gorillaLevel_Selection_Dino_ZR);
  if (store.getInt(keys::kDinoMode) == 1) showGrid(dinoLevel_Selection_Dino_ZR);
  if (store.getInt(keys::kSnakeMode) == 1) showGrid(snakeLevel_Selection_Dino_ZR);
}

namespace {
const engine::Registration<Level_Selection_Mode_ZR> kRegistration([] {
  using M = Level_Selection_Mode_ZR;
  return engine::ClassBuilder<M>("Level_Selection_Mode_ZR")
      .field("toonCity", &M::toonCity)
      .field("UrbanCity", &M::UrbanCity)
      .field("dinoLevel_Selection_Dino_ZR", &M::dinoLevel_Selection_Dino_ZR)
      .field("gorillaLevel_Selection_Dino_ZR", &M::gorillaLevel_Selection_Dino_ZR)
      .field("snakeLevel_Selection_Dino_ZR", &M::snakeLevel_Selection_Dino_ZR)
      .build();
});
}  // namespace
