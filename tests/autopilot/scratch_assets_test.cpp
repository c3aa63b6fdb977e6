// A third city and a further dinosaur from data alone: a scratch assets folder with a copy of a
// city under a new name and a renamed copy of a dinosaur, each one entry in the catalogue. The
// level is built from them, the autopilot wins level 1 there with the copied animal, and the
// next level is played in the same city.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "animal/DinoController.h"
#include "app/autopilot/autopilot.h"
#include "app/game.h"
#include "content/animal_catalogue.h"
#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "menus/Env_Selection_ZR.h"
#include "platform/core/assets.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrameBudget = 36000;  // ten minutes of game time at 1/60 s, as for every level

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Puts `line` on a line of its own after the first line that holds `after`.
void insertLineAfter(std::string& text, const std::string& after, const std::string& line) {
  size_t at = text.find(after);
  ASSERT_NE(at, std::string::npos) << after;
  text.insert(text.find('\n', at) + 1, line + "\n");
}

/// The game's assets copied to a scratch folder, with the city ENV1 copied as HARBOUR and the
/// dinosaur Rex copied as Rexling, and the game pointed at the folder.
class ScratchAssets {
 public:
  fs::path dir = fs::temp_directory_path() / ("stomptown-scratch-assets-" + std::to_string(getpid()));

  void make() {
    fs::remove_all(dir);
    fs::copy(engine::assetsDir(), dir, fs::copy_options::recursive);
    fs::copy_file(dir / "cities/ENV1.json", dir / "cities/HARBOUR.json");
    fs::copy_file(dir / "cities/ENV1.map.json", dir / "cities/HARBOUR.map.json");
    std::string text = readText(dir / catalogue::kFile);
    // The copied dinosaur is the last of the list, on Rex's model and figures.
    std::string rex = text.substr(text.find("{\"name\": \"Rex\""));
    rex = rex.substr(0, rex.find('}') + 1);
    std::string copy = rex;
    copy.replace(copy.find("\"Rex\""), 5, "\"Rexling\"");
    copy.replace(copy.find("\"price\": 0,"), 11, "\"price\": 30000, \"model\": 0,");
    insertLineAfter(text, "\"name\": \"Crestjaw\"", "        ," + copy);
    insertLineAfter(text, "\"movement\": \"gravity\"",
                    "    ,{\"name\": \"HARBOUR\", \"flag\": \"ENV3\", \"scene\": 7, \"file\": \"cities/HARBOUR.json\", "
                    "\"map\": \"cities/HARBOUR.map.json\", \"label\": \"HARBOUR CITY\", \"sky\": [0.45, 0.78, 0.95, 1], "
                    "\"ground\": [0.98, 0.62, 0.25, 1], \"movement\": \"holdHeight\"}");
    std::ofstream(dir / catalogue::kFile, std::ios::binary) << text;
    setenv("STOMPTOWN_ASSETS", dir.c_str(), 1);
  }

  ~ScratchAssets() {
    unsetenv("STOMPTOWN_ASSETS");
    catalogue::reloadGame();
    fs::remove_all(dir);
  }
};

TEST(DataOnlyAdditions, ACopiedDinosaurWinsInAThirdCity_level1) {
  ScratchAssets assets;
  ASSERT_NO_FATAL_FAILURE(assets.make());
  ASSERT_EQ(catalogue::reloadGame(), "");
  ASSERT_EQ(content::animalCatalogueError(), "");
  const catalogue::City* harbour = catalogue::game().city(3);
  ASSERT_NE(harbour, nullptr);
  const int copied = static_cast<int>(content::animalsOf(keys::Kind::Dino).size()) - 1;
  ASSERT_EQ(content::animalAt(keys::Kind::Dino, copied)->name, "Rexling");

  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  ASSERT_TRUE(world);
  ASSERT_TRUE(app::loadFirstScene(*world, options));
  app::startDemoLevel(*world, {keys::Kind::Dino, harbour->number, true, 1, copied});
  world->frame(options.dt);
  world->frame(options.dt);

  // The level is the new city's, recorded under its own flag, and the copy is the animal that plays.
  EXPECT_EQ(world->activeSceneIndex(), 7);
  EXPECT_EQ(world->activeSceneName(), "HARBOUR");
  EXPECT_EQ(world->store().getInt("ENV3"), 1);
  EXPECT_EQ(world->store().getInt(keys::kEnv1), 0);
  EXPECT_EQ(app::demoLevelFromKeys(world->store()).city, 3);
  engine::GameObject* animal = level::activeAnimal(keys::Kind::Dino);
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(animal->name, "DINOSAUR" + std::to_string(copied));
  EXPECT_TRUE(animal->activeInHierarchy());
  ASSERT_NE(animal->getComponent<DinoController>(), nullptr);
  EXPECT_EQ(animal->getComponent<DinoController>()->MaxSpeed, content::animalAt(keys::Kind::Dino, 0)->maxSpeed);

  app::Autopilot pilot(*world, [](const std::string&) {});
  app::Autopilot::Outcome outcome = app::Autopilot::Outcome::Playing;
  for (int i = 0; i < kFrameBudget && outcome == app::Autopilot::Outcome::Playing; ++i) {
    world->frame(options.dt);
    outcome = pilot.step();
  }
  EXPECT_EQ(outcome, app::Autopilot::Outcome::Completed) << pilot.describe();
  EXPECT_EQ(world->store().getInt(keys::kLevelLock), 2) << "winning level 1 opens level 2";

  // The next level is played in the same city.
  engine::Ref<Game_Dailogue> won = Game_Dailogue::instance;
  ASSERT_NE(won.get(), nullptr);
  won->dinoNextButton();
  for (int i = 0; i < 600 && won.get(); ++i) world->frame(options.dt);
  EXPECT_EQ(won.get(), nullptr) << "the level was loaded again";
  EXPECT_EQ(world->activeSceneName(), "HARBOUR");
  EXPECT_EQ(world->store().getInt(keys::kCurrentLevel), 2);
}

// Moving on from the city screen keeps a further city that its card's wait recorded.
TEST(DataOnlyAdditions, TheCityScreenMovesOnWithAFurtherCityChosen) {
  ScratchAssets assets;
  ASSERT_NO_FATAL_FAILURE(assets.make());
  ASSERT_EQ(catalogue::reloadGame(), "");
  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  ASSERT_TRUE(world);
  world->loadScene("Player_Selection_ZR");
  world->frame(options.dt);
  auto* screen = world->findObjectOfType<Env_Selection_ZR>(true);
  ASSERT_NE(screen, nullptr);
  world->store().setInt("ENV3", 1);
  screen->nextButton();
  EXPECT_EQ(world->store().getInt("ENV3"), 1);
  EXPECT_EQ(world->store().getInt(keys::kEnv1), 0);
}

}  // namespace
