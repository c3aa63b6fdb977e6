// A scene file read and checked a piece at a time, and a city loaded over frames, make the same
// world as when everything is done at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "content/meshes.h"
#include "platform/core/assets.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_file.h"
#include "support/first_difference.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

/// The objects, components and field values of the world's scene, as the state dump shows them.
std::string sceneDump(engine::World& world) {
  return nlohmann::json::parse(app::dumpState(world))["scene"]["objects"].dump(1);
}

TEST(SceneSlices, AFilePreparedPieceByPieceBuildsWhatLoadingItAtOnceBuilds) {
  content::defineMeshes();
  const std::string file = engine::assetPath("cities/ENV1.json");
  auto atOnce = testing_support::makeWorld();
  ASSERT_TRUE(engine::loadSceneFile(*atOnce, file).ok());

  engine::SceneFilePreparation prepared(file);
  int pieces = 1;
  float progress = prepared.progress();
  EXPECT_EQ(progress, 0);
  while (!prepared.stepOnce()) {
    ++pieces;
    // For the loading bar: it climbs and never goes back.
    EXPECT_GE(prepared.progress(), progress);
    progress = prepared.progress();
  }
  EXPECT_EQ(prepared.progress(), 1);
  // The read, the parse, the placed templates, the header, one piece a top-level object, the references.
  EXPECT_GT(pieces, 10);
  EXPECT_TRUE(prepared.done());
  auto sliced = testing_support::makeWorld();
  ASSERT_TRUE(engine::buildSceneFile(*sliced, prepared).ok());
  EXPECT_EQ(testing_support::firstDifference(sceneDump(*atOnce), sceneDump(*sliced)), "");
  EXPECT_GT(sliced->roots().size(), 10u);

  // Built once: a second build makes nothing.
  size_t roots = sliced->roots().size();
  EXPECT_FALSE(engine::buildSceneFile(*sliced, prepared).ok());
  EXPECT_EQ(sliced->roots().size(), roots);
}

TEST(SceneSlices, AFaultFoundPieceByPieceIsTheSameLineAndMakesNothing) {
  testing_support::TempDir dir("slices");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a missing file", ""},
      {"bad JSON", R"({"version": 1, "objects": [)"},
      {"a bad third object", R"({"version": 1, "objects": [{"name": "A"}, {"name": "B"}, {"name": 3}]})"},
      {"a bad reference", R"({"version": 1, "objects": [{"name": "A", "components": [{"class": "Camera"}]},
          {"name": "B", "components": [{"class": "Button", "onClick": [{"target": "Nowhere", "class": "Camera",
           "operation": "x"}]}]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (dir.path() / "scene.json").string();
    std::filesystem::remove(path);
    if (!c.text.empty()) std::ofstream(path) << c.text;
    auto atOnce = testing_support::makeWorld();
    engine::SceneFileLoad whole = engine::loadSceneFile(*atOnce, path);
    ASSERT_FALSE(whole.ok());

    engine::SceneFilePreparation prepared(path);
    while (!prepared.step(0)) {
    }
    auto sliced = testing_support::makeWorld();
    engine::SceneFileLoad pieces = engine::buildSceneFile(*sliced, prepared);
    ASSERT_FALSE(pieces.ok());
    EXPECT_EQ(pieces.error->line(), whole.error->line());
    EXPECT_TRUE(sliced->roots().empty());
  }
}

std::unique_ptr<engine::World> makeGame() {
  std::string notice;
  auto world = app::makeWorld(app::headlessOptions(":memory:", 7), notice);
  world->store().setInt("ENV1", 1);
  world->store().setInt("dino_Mode", 1);
  world->store().setInt("CurrentLevel", 4);
  return world;
}

TEST(SceneSlices, ACityLoadedOverFramesIsTheCityLoadedAtOnce) {
  std::string whole;
  engine::Navigation::Counts wholeNavmesh;
  {
    // Gone before the other is made: the two worlds' minimaps would share the sprite library.
    auto atOnce = makeGame();
    ASSERT_TRUE(atOnce->loadScene("ENV1"));
    whole = sceneDump(*atOnce);
    wholeNavmesh = atOnce->system<engine::Navigation>()->counts();
  }

  auto sliced = makeGame();
  sliced->setLoadSliceBudget(1e-9);  // as little as can be done a frame
  std::shared_ptr<engine::AsyncLoad> load = sliced->loadSceneAsync("ENV1");
  ASSERT_TRUE(load);
  int frames = 0;
  // Frames of no time: the scene being left does nothing that the dump would show.
  while (!load->isDone() && frames < 100000) {
    sliced->frame(0);
    ++frames;
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_GT(frames, 1);
  EXPECT_EQ(sliced->activeSceneName(), "ENV1");
  EXPECT_EQ(testing_support::firstDifference(whole, sceneDump(*sliced)), "");

  // The navmesh is taken from the baked file over the frames that follow.
  while (sliced->settling() && frames < 100000) {
    sliced->frame(0);
    ++frames;
  }
  engine::Navigation::Counts navmesh = sliced->system<engine::Navigation>()->counts();
  EXPECT_TRUE(wholeNavmesh.fromBakedFile);
  EXPECT_TRUE(navmesh.fromBakedFile);
  EXPECT_GT(navmesh.polygons, 0);
  EXPECT_EQ(navmesh.tiles, wholeNavmesh.tiles);
  EXPECT_EQ(navmesh.polygons, wholeNavmesh.polygons);
  EXPECT_EQ(navmesh.obstacles, wholeNavmesh.obstacles);
}

}  // namespace
