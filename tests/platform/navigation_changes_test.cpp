/*
 * Checks how changes to obstacles reach the navmesh over several frames under the per-step
 * budgets. A corridor world is baked once; a door is then added, moved or removed, and frames are
 * run while the tests watch the count of rebuilt tiles, whether a path exists and the agents' path
 * states. Each test lifts or tightens one budget so that the effect of the other shows by itself.
 * The counters run on, so they are compared with a value taken before the change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "support/test_world.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::NavAgent;
using engine::NavObstacle;
using engine::NavPathStatus;
using engine::Navigation;
using engine::NavSettings;
using engine::NavSurface;
using engine::Vec3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Two walls across the ground leave a gap at z = 0, on small tiles (4.8 m), so that a door in
// the gap touches four of them.
struct Corridor {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  Navigation* nav = nullptr;
  const Vec3 west{-10, 0, 0}, east{10, 0, 0};

  // Overrides the tile size in the settings it is given. The navigation system is added first, and
  // the bake comes last because it works from the boxes already in the world. The walls cover z
  // from 2 to 20 and from -20 to -2, which leaves a gap 4 m wide.
  explicit Corridor(NavSettings settings) {
    settings.tileCells = 16;
    nav = &world->addSystem(std::make_unique<Navigation>(settings));
    box("Ground", {0, -0.5f, 0}, {40, 1, 40}).addComponent<NavSurface>();
    box("North", {0, 1, 11}, {1, 2, 18});
    box("South", {0, 1, -11}, {1, 2, 18});
    nav->bake(*world);
  }
  GameObject& box(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = world->createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  // At 4.5 m the door reaches 0.25 m past the gap on either side, so no sliver stays open. It
  // takes effect in later frames, not in this call.
  GameObject& door() {
    GameObject& d = world->createObject("Door");
    d.transform().setPosition({0, 1, 0});
    d.addComponent<NavObstacle>().setSize({1, 2, 4.5f});
    return d;
  }
  // Frames until every obstacle change is in the navmesh; how many it took (0 when it never was).
  int framesUntilUpToDate(int most = 60) {
    // The frame runs before the check, so success gives at least 1 and leaves 0 free to mean
    // failure.
    for (int f = 1; f <= most; ++f) {
      world->frame(kDt);
      if (nav->upToDate()) return f;
    }
    return 0;
  }
};

// A tile budget of 0 means no limit.
NavSettings budget(int tiles, int replans = 8) {
  NavSettings s;
  s.tileRebuildsPerStep = tiles;
  s.replansPerStep = replans;
  return s;
}

TEST(NavigationChanges, ADoorReachesTheNavmeshAFewTilesAFrame) {
  struct Case {
    int tilesPerStep;
  };
  for (Case c : {Case{1}, Case{2}, Case{0}}) {
    SCOPED_TRACE("tiles a step: " + std::to_string(c.tilesPerStep));
    Corridor corridor(budget(c.tilesPerStep));
    ASSERT_TRUE(corridor.nav->pathExists(corridor.west, corridor.east));
    const int before = corridor.nav->counts().tileRebuilds;
    corridor.door();
    int frames = corridor.framesUntilUpToDate();
    ASSERT_GT(frames, 0) << "the change never settled";
    const int rebuilt = corridor.nav->counts().tileRebuilds - before;
    EXPECT_GE(rebuilt, 4) << "the door spans four tiles";
    // The other branch divides by the budget, rounding up, so 0 has to be kept out of it. With 2
    // tiles a step, 5 rebuilt tiles take (5 + 1) / 2 = 3 frames.
    if (c.tilesPerStep == 0) EXPECT_EQ(frames, 1) << "no budget: all at once";
    else EXPECT_EQ(frames, (rebuilt + c.tilesPerStep - 1) / c.tilesPerStep) << "each frame rebuilds its budget";
    EXPECT_FALSE(corridor.nav->pathExists(corridor.west, corridor.east)) << "closed once the tiles are in";

    corridor.world->destroy(*corridor.world->find("Door"));
    ASSERT_GT(corridor.framesUntilUpToDate(), 0);
    EXPECT_TRUE(corridor.nav->pathExists(corridor.west, corridor.east)) << "open again";
  }
}

TEST(NavigationChanges, AnObstacleIsCarvedAnewOnlyOnceItHasMovedSomeWay) {
  // With no tile budget a rebuild would be done within the next frame, so an unchanged count means
  // that none was asked for.
  NavSettings settings = budget(0);
  settings.recarveDistance = 0.6f;
  settings.recarveTurn = 5;
  Corridor corridor(settings);
  GameObject& door = corridor.door();
  corridor.world->frame(kDt);
  const int carved = corridor.nav->counts().tileRebuilds;

  // A rock of a few centimetres and a degree, as a building shakes when hit.
  door.transform().setPosition({0.1f, 1, 0.1f});
  // The shift is about 0.14 m and the turn about 3 degrees, below the limits of 0.6 m and 5
  // degrees.
  door.transform().setRotation(engine::Quat::euler(2, 1, 2));
  corridor.world->frame(kDt);
  EXPECT_EQ(corridor.nav->counts().tileRebuilds, carved) << "a small move rebuilds nothing";

  door.transform().setPosition({0, 1, 8});  // pushed aside, onto the north wall
  corridor.world->frame(kDt);
  EXPECT_GT(corridor.nav->counts().tileRebuilds, carved);
  EXPECT_TRUE(corridor.nav->pathExists(corridor.west, corridor.east));
}

TEST(NavigationChanges, AgentsWhosePathsChangedReplanAFewAFrame) {
  // The door's tiles all go in during the first frame, which leaves the limit of 4 replans as the
  // one thing that spreads the work out.
  Corridor corridor(budget(0, 4));
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = corridor.world->createObject("Walker");
    // Four across and three deep, 1.5 m apart: x from -12 to -7.5 and z from -6 to -3, so the
    // whole group starts west of the walls.
    o.transform().setPosition({-12 + (i % 4) * 1.5f, 0, -6 + (i / 4) * 1.5f});
    walkers.push_back(&o.addComponent<NavAgent>());
  }
  // The agents get a frame in the world first, since their path states are read straight after the
  // destinations are set, with no frame between.
  corridor.world->frame(kDt);
  for (NavAgent* w : walkers) ASSERT_TRUE(w->setDestination(corridor.east));
  for (NavAgent* w : walkers) ASSERT_EQ(w->pathStatus(), NavPathStatus::Complete);

  corridor.door();
  std::vector<int> partial;
  for (int f = 0; f < 4; ++f) {
    corridor.world->frame(kDt);
    int n = 0;
    for (NavAgent* w : walkers) n += w->pathStatus() == NavPathStatus::Partial;
    partial.push_back(n);
  }
  // Twelve agents at four a frame are done after the third; the fourth frame shows that the count
  // then holds.
  EXPECT_EQ(partial, (std::vector<int>{4, 8, 12, 12})) << "four a frame, each once";
}

}  // namespace
