#include "app/autopilot/demo_level.h"

#include <vector>

#include "app/autopilot/perception.h"
#include "content/animal_catalogue.h"
#include "level/level_kinds.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/Level_Selection_Gorrila_ZR.h"
#include "menus/Level_Selection_Snake_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/store/store.h"
#include "state/catalogue.h"

namespace app {

namespace {

const LevelGrid::Kind& levelGridOf(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return Level_Selection_Dino_ZR::kGrid;
    case keys::Kind::Gorilla: return Level_Selection_Gorrila_ZR::kGrid;
    case keys::Kind::Snake: return Level_Selection_Snake_ZR::kGrid;
  }
  return Level_Selection_Dino_ZR::kGrid;
}

/// The priced animal screen of a kind; the dinosaur's screen keeps no price keys.
const menus::AnimalScreen::Kind* animalScreenOf(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return nullptr;
    case keys::Kind::Gorilla: return &Gorilla_Selection_ZR::kScreen;
    case keys::Kind::Snake: return &Snake_Selection_ZR::kScreen;
  }
  return nullptr;
}

}  // namespace

DemoLevel demoLevelFromKeys(engine::KeyValueStore& store) {
  DemoLevel level;
  level.kind = pilot::kindFromKeys(store);
  level.city = catalogue::chosenCity(store).number;
  level.challenge = store.getInt(keys::kFreeMode) != 1 || store.getInt(keys::kChallengeMode) == 1;
  int current = store.getInt(keys::currentLevel(level.kind));
  level.level = current >= 1 && current <= 10 ? current : 1;
  return level;
}

const char* demoKindName(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return "dinosaur";
    case keys::Kind::Gorilla: return "gorilla";
    case keys::Kind::Snake: return "snake";
  }
  return "";
}

void startDemoLevel(engine::World& world, const DemoLevel& level) {
  engine::KeyValueStore& store = world.store();
  for (keys::Kind kind : level::kKinds) store.setInt(keys::modeFlag(kind), kind == level.kind ? 1 : 0);
  const catalogue::City* city = catalogue::game().city(level.city);
  if (!city) city = &catalogue::cities().front();
  catalogue::chooseCity(store, *city);
  // What the way through the menus leaves in the save before the level: the gorilla's or the
  // snake's screen saves its prices on its first opening, and the level grid opens level 1 on
  // the kind's first visit (without it a won level 1 would unlock nothing) and records the start.
  if (const menus::AnimalScreen::Kind* screen = animalScreenOf(level.kind)) {
    std::vector<int> prices;
    for (const content::AnimalEntry& animal : content::animalsOf(level.kind)) prices.push_back(animal.price);
    menus::AnimalScreen::savePricesOnce(store, *screen, prices);
  }
  const LevelGrid::Kind& grid = levelGridOf(level.kind);
  LevelGrid::openFirstLevel(store, grid);
  store.setInt(keys::kChallengeMode, level.challenge ? 1 : 0);
  store.setInt(keys::kFreeMode, level.challenge ? 0 : 1);
  if (level.challenge) LevelGrid::recordStart(store, grid, level.level);
  else store.setInt(keys::currentLevel(level.kind), level.level);  // free play goes on from the current level
  // The first animal of every kind is owned from the start; another is played when asked for.
  Dino_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Dino ? level.animal : 0;
  Gorilla_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Gorilla ? level.animal : 0;
  Snake_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Snake ? level.animal : 0;
  world.loadScene(city->scene);
}

}  // namespace app
