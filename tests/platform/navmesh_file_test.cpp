/*
 * Checks how a navmesh moves between a live bake and a file on disk. Each test bakes a small yard
 * with rewriting on to get a good file, then bakes fresh yards with rewriting off against that
 * file, an outdated one or damaged copies. The outcome is read from three places: the navigation
 * counts, the world's log and the file's bytes. A file that can't be used must still end in a
 * working mesh, baked live.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Navigation;
using engine::NavObstacle;
using engine::NavSettings;
using engine::NavSurface;
using engine::Vec3;

namespace {

// Binary mode keeps every byte as stored, so results can be compared exactly. A file that can't be
// opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before a
  // bake opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int linesWith(engine::World& world, const std::string& text) {
  int n = 0;
  // Adds one per matching line, however often the text occurs within it.
  for (const std::string& line : world.log().lines()) n += line.find(text) != std::string::npos;
  return n;
}

// A yard with a wall, a gap in it and a carved door beside the gap, on both navmeshes.
struct Yard {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  // Not owned: the world takes the system, so this pointer is good only as long as the world
  // lives.
  Navigation* nav = nullptr;

  // The walls are 18 long in z. At the default 11 the north one spans 2 to 20 and the south one
  // -20 to -2, leaving a 4 m gap around z = 0; at 12 the gap grows to 5 m.
  explicit Yard(float wallAt = 11) {
    NavSettings settings;
    // A wide agent needs 3 m, so it still fits the 4 m gap.
    settings.wideAgentRadius = 1.5f;
    nav = &world->addSystem(std::make_unique<Navigation>(settings));
    // The box is 1 thick and centred at -0.5, so its top is y = 0, the height the path queries
    // use.
    box("Ground", {0, -0.5f, 0}, {40, 1, 40}).addComponent<NavSurface>();
    box("North", {0, 1, wallAt}, {1, 2, 18});
    box("South", {0, 1, -11}, {1, 2, 18});
    GameObject& door = world->createObject("Door");
    door.transform().setPosition({0, 1, 6});
    door.addComponent<NavObstacle>().setSize({1, 2, 3});
    world->frame(1.0f / 60);
  }
  GameObject& box(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = world->createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  // The file and the rewrite choice must be set before the bake that uses them.
  bool bake(const std::string& file, bool rewrite) {
    nav->useBakedFile(file);
    nav->setRewriteStale(rewrite);
    return nav->bake(*world);
  }
};

TEST(NavmeshFile, AWrittenFileLoadsAndAnswersAsTheLiveBake) {
  testing_support::TempDir dir("navmesh");
  const std::string file = dir.file("yard.nav");
  Yard live;
  ASSERT_TRUE(live.bake(file, true));
  EXPECT_FALSE(live.nav->counts().fromBakedFile);
  EXPECT_EQ(linesWith(*live.world, "is missing"), 1);
  ASSERT_FALSE(readAll(file).empty());

  Yard loaded;
  ASSERT_TRUE(loaded.bake(file, false));
  EXPECT_TRUE(loaded.nav->counts().fromBakedFile);
  EXPECT_EQ(loaded.nav->counts().tiles, live.nav->counts().tiles);
  EXPECT_EQ(loaded.nav->counts().polygons, live.nav->counts().polygons);
  for (auto body : {engine::NavBody::Walker, engine::NavBody::Wide}) {
    // Both ends lie at z = 8, behind the wall, so the route has to bend through the gap and has
    // corners to compare.
    std::vector<Vec3> a = live.nav->findPath({-10, 0, 8}, {10, 0, 8}, body);
    std::vector<Vec3> b = loaded.nav->findPath({-10, 0, 8}, {10, 0, 8}, body);
    // Two failed searches would also compare equal, so an empty path must stop the test.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "corner " << i;
  }
}

TEST(NavmeshFile, AFileBakedFromOtherGeometryIsStaleAndSaidOnce) {
  testing_support::TempDir dir("navmesh");
  const std::string file = dir.file("yard.nav");
  ASSERT_TRUE(Yard().bake(file, true));
  const std::string before = readAll(file);

  Yard moved(12);  // the north wall a metre further off
  ASSERT_TRUE(moved.bake(file, false));
  ASSERT_TRUE(moved.bake(file, false));
  EXPECT_FALSE(moved.nav->counts().fromBakedFile);
  EXPECT_TRUE(moved.nav->hasNavMesh());
  EXPECT_EQ(linesWith(*moved.world, file + " is stale"), 1) << "said once";
  EXPECT_EQ(readAll(file), before) << "the game leaves the file as it is";

  ASSERT_TRUE(moved.bake(file, true));
  Yard again(12);
  ASSERT_TRUE(again.bake(file, false));
  EXPECT_TRUE(again.nav->counts().fromBakedFile) << "rewritten for the new geometry";
}

TEST(NavmeshFile, ABrokenFileIsBakedLiveWithALineThatSaysWhereAndIsLeftAsItIs) {
  testing_support::TempDir dir("navmesh");
  const std::string good = dir.file("good.nav");
  ASSERT_TRUE(Yard().bake(good, true));
  const std::string bytes = readAll(good);
  // Keeps the fixed offset 30 and the size - 2 index below inside the data.
  ASSERT_GT(bytes.size(), 64u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string runOver = bytes;
  runOver[runOver.size() - 2] = static_cast<char>(127);  // a literal run longer than what is left
  std::string header = bytes;
  // XOR with a non-zero value changes the byte whatever it held.
  header[30] = static_cast<char>(header[30] ^ 0x5a);  // inside the first layer's header
  std::string tail = bytes + "x";
  for (const Case& c : {Case{"empty", ""}, Case{"not ours", "PK\x03\x04 a zip, say"}, Case{"cut short", bytes.substr(0, bytes.size() / 2)},
                        Case{"run overflows", runOver}, Case{"bad layer", header}, Case{"trailing bytes", tail}}) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file(std::string(c.name) + ".nav");
    writeAll(file, c.bytes);
    Yard yard;
    ASSERT_TRUE(yard.bake(file, false));
    EXPECT_FALSE(yard.nav->counts().fromBakedFile);
    EXPECT_TRUE(yard.nav->hasNavMesh());
    // The straight line at z = 0 runs through the gap, so the live mesh must join both sides.
    EXPECT_TRUE(yard.nav->pathExists({-10, 0, 0}, {10, 0, 0}));
    EXPECT_EQ(linesWith(*yard.world, file + " is unreadable: "), 1);
    EXPECT_EQ(readAll(file), c.bytes) << "left as it was";
  }
}

}  // namespace
