/*
 * Turns small city map files into mesh sprites in a sprite library and into the ground images of a
 * minimap, and checks the results. The fixture gives a test its own folder and an empty library;
 * the test writes a map there, passes its path to the loader and inspects what was defined. A
 * failed load is reported as a text that holds the file's path and the problem, and it must leave
 * neither sprites nor images behind. One test reads the two shipped cities instead of a written
 * file.
 */
#include "content/city_maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/canvas/minimap.h"
#include "platform/canvas/sprite.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

class CityMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests running side by side in separate processes do
    // not delete each other's folder in TearDown.
    dir_ = fs::temp_directory_path() / ("stomptown_city_map_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& text) {
    std::string path = (dir_ / "T.map.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. A second call in the same test overwrites the first file.
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir_;
  // GoogleTest makes a new fixture object for each test, so the library starts empty; the broken
  // file test relies on that when it expects no names at all.
  engine::SpriteLibrary library_;
};

TEST_F(CityMapTest, EachLayerBecomesASpriteOfTwoTrianglesPerRectangleInTheUnitSquare) {
  std::string path = write(R"({"version": 1, "extent": 100, "layers": [
      {"name": "roads", "rects": [[-100, -5, 100, 5], [-5, -100, 5, 100]]},
      {"name": "buildings", "rects": [[0, 50, 10, 60]]}]})");
  content::CityMap map = content::defineCityMap(library_, "T", path);
  ASSERT_FALSE(map.error) << *map.error;
  ASSERT_EQ(map.layers.size(), 2u);
  EXPECT_EQ(map.layers[0].sprite, "map.T.roads");
  auto roads = library_.get("map.T.roads");
  ASSERT_TRUE(roads);
  EXPECT_EQ(roads->kind, engine::SpriteKind::Mesh);
  // Two rectangles at two triangles each. They cross at the centre and are not merged.
  EXPECT_EQ(roads->triangles.size(), 4u);
  auto building = library_.get("map.T.buildings");
  ASSERT_TRUE(building);
  // North (+z) is up: the building's corner at (0, 50) m lands at (0.5, 0.75).
  EXPECT_FLOAT_EQ(building->triangles[0].a.x, 0.5f);
  EXPECT_FLOAT_EQ(building->triangles[0].a.y, 0.75f);
  // The map runs from -100 to 100 m, so a coordinate v lands at (v + 100) / 200: the building's
  // far edge at z = 60 gives 160 / 200 = 0.8.
  EXPECT_FLOAT_EQ(building->triangles[0].c.y, 0.8f);
}

TEST_F(CityMapTest, ABrokenFileNamesItselfAndWhatIsWrongAndDefinesNothing) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // In the last case the green layer is valid and only the second layer is broken, by an edge at
  // 200 on a map that ends at 100. It shows that the layers are all checked before a sprite is
  // defined, or that earlier ones are taken back.
  const Case cases[] = {
      {"{not json", "is not JSON"},
      {R"({"version": 2, "extent": 100, "layers": []})", "is not a version 1 map"},
      {R"({"version": 1, "extent": -1, "layers": []})", "extent is not a positive number"},
      {R"({"version": 1, "extent": 100})", "layers is not a list"},
      {R"({"version": 1, "extent": 100, "layers": [{"name": "lava", "rects": []}]})", "layer 0: no layer is called lava"},
      // The name is the file's text, quoted escaped: no second line, no escape for the terminal.
      {R"({"version": 1, "extent": 100, "layers": [{"name": "la\nva\u001b[2J", "rects": []}]})",
       "layer 0: no layer is called la\\nva\\x1b[2J"},
      {R"({"version": 1, "extent": 100, "layers": [{"name": "roads", "rects": [[0, 0, 1]]}]})",
       "layer 0 (roads): rect 0 is not four numbers"},
      {R"({"version": 1, "extent": 100, "layers": [{"name": "green", "rects": [[0, 0, 10, 10]]}, {"name": "roads", "rects": [[0, 0, 200, 10]]}]})",
       "layer 1 (roads): rect 0 lies outside the map or is empty"},
  };
  for (const Case& c : cases) {
    std::string path = write(c.text);
    content::CityMap map = content::defineCityMap(library_, "T", path);
    ASSERT_TRUE(map.error) << c.text;
    EXPECT_EQ(*map.error, path + ": " + c.problem);
    EXPECT_TRUE(map.layers.empty());
    // The library is shared by all the cases, so a sprite left behind by one would also fail those
    // after it.
    EXPECT_TRUE(library_.names().empty()) << c.text;
  }
  content::CityMap missing = content::defineCityMap(library_, "T", (dir_ / "none.map.json").string());
  ASSERT_TRUE(missing.error);
  // Only a part of the message is compared here, so the rest of its wording may change.
  EXPECT_NE(missing.error->find("cannot be opened"), std::string::npos);
}

TEST_F(CityMapTest, BothCitiesHaveAMapWithTheirTargetsOnIt) {
  for (const char* city : {"ENV1", "ENV2"}) {
    content::CityMap map = content::defineCityMap(library_, city, engine::assetPath(std::string("cities/") + city + ".map.json"));
    ASSERT_FALSE(map.error) << *map.error;
    // The targets must be the last layer in both files; the next check reads its sprite through
    // back() too.
    EXPECT_EQ(map.layers.back().sprite, std::string("map.") + city + ".targets");
    EXPECT_EQ(library_.get(map.layers.back().sprite)->triangles.size(), 2u * 9);  // four buses and five towers
  }
}

TEST_F(CityMapTest, TheMinimapGetsBlocksStreetsAndBuildingsButNotTheTargets) {
  auto world = testing_support::makeWorld();
  auto& map = world->createObject("Map").addComponent<engine::MinimapController>();
  // The layers are written from the bottom up, so green, roads and buildings become images 0, 1
  // and 2. The targets come fourth in the file but get no image 3.
  std::string path = write(R"({"version": 1, "extent": 100, "layers": [
      {"name": "green", "rects": [[10, 10, 40, 40]]},
      {"name": "roads", "rects": [[-100, -5, 100, 5]]},
      {"name": "buildings", "rects": [[15, 15, 25, 25]]},
      {"name": "targets", "rects": [[30, 30, 35, 35]]}]})");
  // The call returns a problem when it fails, so an empty result means success.
  ASSERT_FALSE(content::addCityGround(map, path));
  // Bottom first: the block, the street over it, the building over both.
  ASSERT_NE(map.groundImage(2), nullptr);
  EXPECT_EQ(map.groundImage(3), nullptr) << "the targets have markers of their own";
  EXPECT_GT(map.groundImage(1)->color.r, map.groundImage(0)->color.r) << "streets stand out light on the dark map";

  // A second controller starts without ground images, so the null check below cannot be confused
  // by those of the good map.
  auto& bare = world->createObject("Bare").addComponent<engine::MinimapController>();
  auto problem = content::addCityGround(bare, write("{not json"));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("T.map.json: is not JSON"), std::string::npos) << *problem;
  EXPECT_EQ(bare.groundImage(0), nullptr);
}

}  // namespace
