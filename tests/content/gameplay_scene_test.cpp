/*
 * Loads the two playable cities into a test world and checks what stands in them, then damages
 * their files and checks the way back to the menu. A test first saves the city, the kind and,
 * where it matters, the level in the world's store, then loads the scene by index, runs the world
 * briefly and looks objects up by path. The tests for broken files redirect the assets folder
 * through an environment variable, and expect the main menu, a logged line and saved choices that
 * are still there. The chosen animal is held in static fields, which outlive a single world.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <iterator>

#include "content/scenes.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/core/assets.h"
#include "platform/canvas/canvas.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "city/NavMeshMovement.h"
#include "city/EnemyAI.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

// The order of this list gives the scene indexes: Splash is 0, so ENV1 is 4 and ENV2 is 5, the
// numbers passed to loadScene. The main menu is really built, unlike the other menus, because the
// tests for broken files read the notice on it.
std::unique_ptr<engine::World> gameWorld() {
  auto empty = [](engine::World&) {};
  auto world = testing_support::makeWorld({{"Splash", empty},
                                           {"MainMenu_ZR", content::buildMainMenu},
                                           {"Player_Selection_ZR", empty},
                                           {"Level_Selection", empty},
                                           {"ENV1", [](engine::World& w) { content::buildGameplay(w, 1); }},
                                           {"ENV2", [](engine::World& w) { content::buildGameplay(w, 2); }}});
  world->addSystem(std::make_unique<engine::PhysicsWorld>());
  return world;
}

TEST(GameplayScene, EachCityPlacesTheChosenAnimalOfEachKindOnItsLevelsSpawnPoint) {
  struct Case {
    keys::Kind kind;
    const char* root;
    size_t animals;
  };
  for (int env : {1, 2})
    for (Case c : {Case{keys::Kind::Dino, "DinoPlayers", 12}, Case{keys::Kind::Gorilla, "GorillaPlayers", 10},
                   Case{keys::Kind::Snake, "SnakePlayers", 10}}) {
      SCOPED_TRACE(std::string(c.root) + " in city " + std::to_string(env));
      auto world = gameWorld();
      // These fields are static and keep their value from world to world, so all three are set on
      // each pass. Index 1 picks the second animal, which a scene that ignored the choice and
      // showed the first would not match.
      Dino_Selection_ZR::playerSelectionIndex = Gorilla_Selection_ZR::playerSelectionIndex =
          Snake_Selection_ZR::playerSelectionIndex = 1;
      world->store().setInt(env == 1 ? keys::kEnv1 : keys::kEnv2, 1);
      world->store().setInt(keys::modeFlag(c.kind), 1);
      world->store().setInt(keys::kChallengeMode, 1);
      // Level 6 ties the checks below together: the animal must stand on the point named Level6,
      // the second target group must be on, and the level must ask for one target.
      world->store().setInt(keys::currentLevel(c.kind), 6);
      world->loadScene(env == 1 ? 4 : 5);
      testing_support::run(*world, 2);
      engine::GameObject* root = world->find(c.root);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->children().size(), c.animals);
      engine::GameObject* chosen = root->children()[1];
      EXPECT_TRUE(chosen->activeSelf());
      engine::GameObject* point = world->find(std::string("SpawnPoints/") +
                                              (c.kind == keys::Kind::Dino      ? "Dino"
                                               : c.kind == keys::Kind::Gorilla ? "Gorilla"
                                                                               : "Snake") +
                                              "/Level6");
      ASSERT_NE(point, nullptr);
      // Only the ground position is compared, to a hundredth; the height is left open.
      EXPECT_NEAR(chosen->transform().position().x, point->transform().position().x, 0.01);
      EXPECT_NEAR(chosen->transform().position().z, point->transform().position().z, 0.01);
      EXPECT_TRUE(world->find("Targets/Group2")->activeSelf());
      EXPECT_EQ(Globalscript::totalTarget1, 1);
      ASSERT_NE(Game_Dailogue::instance.get(), nullptr);
    }
}

TEST(GameplayScene, EveryCityIsOneWalkableTownFromItsSpawnPointsAndKeepsItsStartsQuiet) {
  // Here env is the scene index, 4 or 5, not the city's number as in the test above.
  for (int env : {4, 5}) {
    auto world = gameWorld();
    // Navigation is not part of gameWorld, so it is added here before the scene loads; hasNavMesh
    // below shows that the city filled it.
    engine::Navigation& nav = world->addSystem(std::make_unique<engine::Navigation>());
    world->store().setInt(env == 4 ? keys::kEnv1 : keys::kEnv2, 1);
    world->store().setInt(keys::kDinoMode, 1);
    world->loadScene(env);
    testing_support::run(*world, 1);
    ASSERT_TRUE(nav.hasNavMesh()) << env;
    // Every spawn point stands on the navmesh (on the raised squares too), and from the first one
    // an animal reaches every other, every walker, the herd and every defender's beat.
    engine::Vec3 first = world->find("SpawnPoints/Dino/Level1")->transform().position();
    std::vector<engine::Vec3> spawns;
    for (const char* kind : {"Dino", "Gorilla", "Snake"}) {
      engine::GameObject* points = world->find(std::string("SpawnPoints/") + kind);
      ASSERT_NE(points, nullptr);
      ASSERT_EQ(points->children().size(), 10u);
      for (engine::GameObject* p : points->children()) {
        engine::Vec3 at = p->transform().position();
        spawns.push_back(at);
        // The nearest mesh point is sought within 1 of the spawn point and may differ by at most
        // 0.5 in height, so mesh lying well below a raised square does not count as its ground.
        auto onMesh = nav.nearestPoint(at, 1);
        ASSERT_TRUE(onMesh) << env << " " << kind << "/" << p->name;
        EXPECT_NEAR(onMesh->y, at.y, 0.5f) << env << " " << kind << "/" << p->name;
        EXPECT_TRUE(nav.pathExists(first, at)) << env << " " << kind << "/" << p->name;
      }
    }
    int walkers = 0;
    world->forEachObject([&](engine::GameObject& o) {
      bool walker = o.getComponent<NavMeshMovement>() != nullptr, defender = o.getComponent<EnemyAI>() != nullptr;
      // Objects with none of the three components are skipped. Of those that have just a collider,
      // only direct children of Props are measured further down, so buildings may stand near a
      // spawn point.
      if (!walker && !defender && !o.getComponent<engine::Collider>()) return;
      engine::Vec3 at = o.transform().position();
      bool prop = !walker && !defender && o.parent() && o.parent()->name == "Props";
      if (walker || defender) {
        EXPECT_TRUE(nav.pathExists(first, at)) << env << " " << o.name << " at " << at.x << ", " << at.z;
        // Adds 1 for a walker and 0 for a defender, so the count at the end is of walkers alone.
        walkers += walker;
      }
      if (!walker && !defender && !prop) return;
      for (engine::Vec3 s : spawns) {
        // The distance is measured on the ground, without height, against all 30 spawn points
        // whatever their kind: an offset of 12 by 10 is about 15.6 and fails.
        EXPECT_GE(std::hypot(at.x - s.x, at.z - s.z), 16.0f) << env << " " << o.name << " too near a spawn point";
      }
    });
    // A lower limit on the count keeps the test from passing on a city where the loop found nobody
    // to check.
    EXPECT_GE(walkers, 40) << env;
  }
}

/// The text of an assets file.
std::string assetText(const char* path) {
  // Reads from the source folder and not through the redirected assets folder. A file that cannot
  // be opened gives an empty text, which the search in renamed then reports.
  std::ifstream in(std::string(STOMPTOWN_SOURCE_DIR) + "/assets/" + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// `text` with the first `from` replaced by `to`.
std::string renamed(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // An ASSERT cannot be used in a function that returns a value, so a missing text is recorded as
  // a failure and the input comes back unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// An assets folder with the real shared files, the given city file and the given HUD file (the
/// real one when null). A folder of each test's own: CTest runs them side by side.
struct BrokenAssets {
  // The name comes from the running test, so an object of this type can only be made inside one.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("stomptown-city-test-") + testing::UnitTest::GetInstance()->current_test_info()->name());
  explicit BrokenAssets(const char* city, const char* hud = nullptr) {
    // Leftovers of an interrupted run must go first: copy_file without options fails when its
    // target already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "cities");
    std::filesystem::create_directories(dir / "scenes");
    const std::string source = std::string(STOMPTOWN_SOURCE_DIR) + "/assets/";
    for (const char* shared : {"cities/Level.json", "scenes/AnimalEffects.json", "scenes/CityTemplates.json", "catalogue.json"})
      std::filesystem::copy_file(source + shared, dir / shared);
    // Only the first city gets a file, so tests that use this folder load scene 4. A null city
    // leaves the file out altogether.
    if (city) std::ofstream(dir / "cities/ENV1.json") << city;
    if (hud) std::ofstream(dir / "scenes/LevelHud.json") << hud;
    else std::filesystem::copy_file(source + "scenes/LevelHud.json", dir / "scenes/LevelHud.json");
    // Set last, when the folder is complete. Tests create this object before their world, so the
    // world is destroyed first, while the folder and the variable still exist.
    setenv("STOMPTOWN_ASSETS", dir.c_str(), 1);
  }
  ~BrokenAssets() {
    unsetenv("STOMPTOWN_ASSETS");
    std::filesystem::remove_all(dir);
  }
};

TEST(GameplayScene, AMissingOrBrokenCityFileSendsThePlayerBackToTheMenuWithItsLine) {
  struct Case {
    const char* city;  // null: no file
    const char* problem;
  };
  // A real city with one target group renamed.
  const std::string city = renamed(assetText("cities/ENV1.json"), "{\"name\":\"Group3\"", "{\"name\":\"Group9\"");
  // The cases go from no file, through text cut off in the middle and a city without the needed
  // objects, to a full city that lacks a single group. For the cut text no wording is demanded
  // beyond the common line.
  for (Case c : {Case{nullptr, "cannot open"}, Case{"{\"version\": 1, \"objects\": [", ""},
                 Case{R"({"version": 1, "objects": [{"name": "Stands"}]})", "no object 'Stands/Dino', which the game looks up"},
                 Case{city.c_str(), "ENV1.json: no object 'Targets/Group3', which the game looks up"}}) {
    BrokenAssets assets(c.city);
    auto world = gameWorld();
    world->store().setInt(keys::kEnv1, 1);
    world->store().setInt(keys::kDinoMode, 1);
    world->loadScene(4);
    testing_support::run(*world, 2);
    EXPECT_EQ(world->activeSceneName(), "MainMenu_ZR") << c.problem;
    EXPECT_TRUE(world->log().contains("content: cannot play this city: " + (assets.dir / "cities/ENV1.json").string()));
    EXPECT_TRUE(world->log().contains(c.problem));
    // The player is told on the menu itself, with the file's name in the notice, and not just in
    // the log.
    engine::GameObject* notice = world->find("Canvas/Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->getComponent<engine::Text>()->text.find("ENV1.json"), std::string::npos);
    EXPECT_EQ(world->store().getInt(keys::kDinoMode), 1);  // nothing lost
  }
}

TEST(GameplayScene, AHudFileThatLacksAPartTheGameNeedsSendsThePlayerBackToTheMenuWithItsLine) {
  struct Case {
    std::string hud;
    std::string problem;
  };
  const std::string hud = assetText("scenes/LevelHud.json");
  // The first case removes an object by renaming it. The second keeps the object but swaps its
  // component, so finding the path is not enough to pass.
  const Case cases[] = {
      {renamed(hud, "{\"name\": \"Resume\"", "{\"name\": \"Continue\""),
       "LevelHud.json: no object 'Panels/PausePanel/Box/Resume', which the game looks up"},
      {renamed(hud, "{\"class\": \"MinimapController\", \"fields\": {\"range\": 90}}", "{\"class\": \"MinimapMarker\"}"),
       "LevelHud.json: the object Canvas/MiniMap has no MinimapController"},
  };
  for (const Case& c : cases) {
    // The temporary text lives until the end of this declaration, and the constructor has written
    // it to disk by then.
    BrokenAssets assets(assetText("cities/ENV1.json").c_str(), c.hud.c_str());
    auto world = gameWorld();
    world->store().setInt(keys::kEnv1, 1);
    world->store().setInt(keys::kDinoMode, 1);
    world->loadScene(4);
    testing_support::run(*world, 2);
    EXPECT_EQ(world->activeSceneName(), "MainMenu_ZR") << c.problem;
    // For a fault in the HUD the line names the scenes folder, where the city test expects the
    // city's own file.
    EXPECT_TRUE(world->log().contains("content: cannot play this city: " + (assets.dir / "scenes").string())) << c.problem;
    EXPECT_TRUE(world->log().contains(c.problem)) << c.problem;
  }
}

}  // namespace
