/*
 * Checks pathfinding and walking agents against small worlds of boxes. A test builds ground and
 * walls, bakes them into a navmesh, adds agents or obstacles, and then runs frames until something
 * happens or time runs out. Geometry has to stand before the bake, while obstacles and agents may
 * also come later and are taken up by a later step. Fixtures build on one another: a plain world,
 * a corridor with a gap, and a yard with a second navmesh for a wide body. The last scenes are
 * baked by loading, at once or in slices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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
using engine::NavSurface;
using engine::Quat;
using engine::Vec3;
using engine::World;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Height is left out because points on the navmesh may lie a little above or below the ground they
// stand for.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The fixture adds the navigation system but bakes nothing; each test does that once its boxes
// stand. A test that assigns another world must keep to that world's own navigation, since `nav`
// refers to the system of the first. The helpers go through `world` and so follow the change.
class NavigationTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = testing_support::makeWorld();
  Navigation& nav = world->addSystem(std::make_unique<Navigation>());

  GameObject& box(const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = world->createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  // A walkable slab whose top is at y = 0.
  GameObject& ground(Vec3 center = {}, Vec3 size = {40, 1, 40}) {
    // The half metre fits a slab 1 m thick, so `center` gives the height of the top: a center at y
    // = 5 puts the walkable face at 5. Another thickness would need another offset.
    GameObject& g = box("Ground", center + Vec3{0, -0.5f, 0}, size);
    g.addComponent<NavSurface>();
    return g;
  }
  // The agent is not in the crowd yet when this returns; it joins in a later step, once there is a
  // navmesh.
  NavAgent& agent(Vec3 at) {
    GameObject& o = world->createObject("Walker");
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>();
  }
  // Runs frames until `done` holds or `seconds` pass; calls `each` after every frame.
  bool runUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
    // Rounded, because a plain cut could lose a frame: 30 seconds are 1800 frames. At least one
    // frame runs before `done` is asked, and `each` also sees the frame in which it first holds.
    for (int i = 0; i < std::lround(seconds / kDt); ++i) {
      world->frame(kDt);
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  // Whether the object's position lies inside the XZ footprint of `o`'s box of `size`.
  static bool inFootprint(const GameObject& o, Vec3 size, Vec3 point) {
    // In the object's own frame a turned wall is a plain box again, so comparing with half its
    // size works at any yaw. Height is ignored, and a point exactly on the edge counts as outside.
    Vec3 local = o.transform().inverseTransformPoint(point);
    return std::fabs(local.x) < size.x * 0.5f && std::fabs(local.z) < size.z * 0.5f;
  }
};

// A wall between the agent and its destination, baked or carved, square or turned.
struct WallCase {
  // Also becomes the end of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  bool carved;     // a NavObstacle instead of a baked collider
  float yaw;       // degrees about the vertical axis
};

class WalkAround : public NavigationTest, public ::testing::WithParamInterface<WallCase> {};

// The wall spans 14 m across a ground of 40, so the straight line from x = -8 to 8 is blocked
// while both ends can be walked round.
TEST_P(WalkAround, ArrivesWithoutCrossingTheWallsFootprint) {
  const WallCase& c = GetParam();
  ground();
  const Vec3 size{2, 3, 14};
  GameObject& wall = world->createObject("Wall");
  wall.transform().setPosition({0, 1.5f, 0});
  wall.transform().setRotation(Quat::euler(0, c.yaw, 0));
  if (c.carved) wall.addComponent<NavObstacle>().setSize(size);
  else wall.addComponent<BoxCollider>().setSize(size);
  ASSERT_TRUE(nav.bake(*world));

  NavAgent& walker = agent({-8, 0, 0});
  const Vec3 goal{8, 0, 0};
  ASSERT_TRUE(walker.setDestination(goal));
  // Gathered over every frame, since a check at the end would miss an agent that cut through the
  // wall on its way.
  bool crossed = false;
  bool arrived = runUntil([&] { return walker.hasArrived(); }, 30,
                          [&] { crossed |= inFootprint(wall, size, walker.transform().position()); });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(crossed);
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(flatDistance(walker.transform().position(), goal), 0.2f);
  EXPECT_LE(walker.remainingDistance(), walker.stoppingDistance);
}

INSTANTIATE_TEST_SUITE_P(Walls, WalkAround,
                         ::testing::Values(WallCase{"Baked", false, 0}, WallCase{"BakedTurned", false, 30},
                                           WallCase{"Carved", true, 0}, WallCase{"CarvedTurned", true, 30},
                                           WallCase{"CarvedTurnedBack", true, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two walls across the ground leave a gap at z = 0; a door carved into the gap closes it.
class Corridor : public NavigationTest {
 protected:
  // A failed bake here keeps the test body from running. The walls end at z = 2 and z = -2, and
  // the gap between them is the one way across.
  void SetUp() override {
    ground();
    box("North", {0, 1, 11}, {1, 2, 18});
    box("South", {0, 1, -11}, {1, 2, 18});
    ASSERT_TRUE(nav.bake(*world));
  }
  const Vec3 west{-10, 0, 0}, east{10, 0, 0};
};

TEST_F(Corridor, APathRunsThroughTheGapAndEndsWhereAsked) {
  // Both ends lie at z = 8, behind the north wall as seen from each other. The path has to come
  // down to the gap and back, which takes at least a start, a turn and an end.
  std::vector<Vec3> corners = nav.findPath({-10, 0, 8}, {10, 0, 8});
  ASSERT_GE(corners.size(), 3u) << "the walls turn the path into the gap";
  EXPECT_LT(flatDistance(corners.front(), {-10, 0, 8}), 0.3f);
  EXPECT_LT(flatDistance(corners.back(), {10, 0, 8}), 0.3f);
  bool throughGap = false;
  for (const Vec3& c : corners) throughGap = throughGap || (std::abs(c.x) < 1.5f && std::abs(c.z) < 2.5f);
  EXPECT_TRUE(throughGap);

  GameObject& door = world->createObject("Door");
  door.transform().setPosition({0, 1, 0});
  door.addComponent<NavObstacle>().setSize({1, 2, 4.5f});
  world->frame(kDt);
  // A search for corners gives nothing when the goal cannot be reached, whereas an agent sent
  // there gets a partial path and walks part of the way.
  EXPECT_TRUE(nav.findPath(west, east).empty()) << "no complete path, no corners";
  EXPECT_TRUE(nav.findPath({0, 0, 100}, east).empty()) << "a start off the navmesh";
}

TEST_F(Corridor, ADoorAddedAtRunTimeClosesItAndRemovedOpensIt) {
  ASSERT_TRUE(nav.pathExists(west, east));
  // The bake's total, taken before the door comes in, is the yardstick for showing that less than
  // the whole navmesh is rebuilt.
  const int tiles = nav.counts().tiles;

  GameObject& door = world->createObject("Door");
  door.transform().setPosition({0, 1, 0});
  NavObstacle& obstacle = door.addComponent<NavObstacle>();
  obstacle.setSize({1, 2, 4.5f});
  world->frame(kDt);
  EXPECT_FALSE(nav.pathExists(west, east));
  EXPECT_EQ(nav.counts().obstacles, 1);
  EXPECT_GT(nav.counts().tileRebuilds, 0);
  EXPECT_LT(nav.counts().tileRebuilds, tiles) << "only the tiles the door touches are rebuilt";

  // From here the door leaves the gap in three ways: disabled, moved aside and destroyed. After
  // the first two it is put back and must close the gap again, so that each opening starts from a
  // closed corridor.
  obstacle.setEnabled(false);
  world->frame(kDt);
  EXPECT_TRUE(nav.pathExists(west, east));
  EXPECT_EQ(nav.counts().obstacles, 0);

  obstacle.setEnabled(true);
  world->frame(kDt);
  EXPECT_FALSE(nav.pathExists(west, east));
  door.transform().setPosition({0, 1, 8});  // pushed aside, onto the north wall
  world->frame(kDt);
  EXPECT_TRUE(nav.pathExists(west, east));
  door.transform().setPosition({0, 1, 0});
  world->frame(kDt);
  EXPECT_FALSE(nav.pathExists(west, east));
  world->destroy(door);
  world->frame(kDt);
  world->frame(kDt);
  EXPECT_TRUE(nav.pathExists(west, east));
}

TEST_F(Corridor, AnAgentHeldByADoorWalksOnOnceItOpens) {
  GameObject& door = world->createObject("Door");
  door.transform().setPosition({0, 1, 0});
  door.addComponent<NavObstacle>().setSize({1, 2, 4.5f});
  // The agent is made after the door and given a frame, so the door is already carved when the
  // destination is set and the path is partial from the start.
  NavAgent& walker = agent(west);
  world->frame(kDt);
  ASSERT_TRUE(walker.setDestination(east));
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::Partial);
  // Lower than any x on the ground, so the first frame replaces it.
  float furthest = -100;
  EXPECT_FALSE(runUntil([&] { return walker.hasArrived(); }, 10,
                        [&] { furthest = std::max(furthest, walker.transform().position().x); }));
  EXPECT_LT(furthest, 0) << "the agent stays on its side of the door";

  // No new destination is given: the agent keeps the old one and must replan by itself when the
  // tiles change.
  world->destroy(door);
  EXPECT_TRUE(runUntil([&] { return walker.hasArrived(); }, 20));
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavigationTest, StopHaltsTheAgentAndResumeWalksOn) {
  ground();
  ASSERT_TRUE(nav.bake(*world));
  NavAgent& walker = agent({-15, 0, 0});
  ASSERT_TRUE(walker.setDestination({15, 0, 0}));
  testing_support::runSeconds(*world, 2, kDt);
  walker.stop();
  EXPECT_TRUE(walker.isStopped());
  // The second after the stop lets the agent come to rest; the position is noted after it, so
  // braking does not count as movement.
  testing_support::runSeconds(*world, 1, kDt);
  Vec3 held = walker.transform().position();
  testing_support::runSeconds(*world, 3, kDt);
  EXPECT_LT(flatDistance(walker.transform().position(), held), 0.01f);
  // Standing still is not arriving: the destination is kept, and more than 10 m of the 30 m way
  // are left.
  EXPECT_FALSE(walker.hasArrived());
  EXPECT_GT(walker.remainingDistance(), 10);

  walker.resume();
  EXPECT_FALSE(walker.isStopped());
  EXPECT_TRUE(runUntil([&] { return walker.hasArrived(); }, 20));
}

TEST_F(NavigationTest, SpeedSetsHowFastTheAgentWalks) {
  ground();
  ASSERT_TRUE(nav.bake(*world));
  NavAgent& slow = agent({-15, 0, -5});
  NavAgent& fast = agent({-15, 0, 5});
  // At 1 and 4 metres a second, three seconds make 3 and 12 m. The margins leave room for getting
  // up to speed, and lanes 10 m apart keep the two out of each other's way.
  slow.setSpeed(1);
  fast.setSpeed(4);
  slow.setDestination({15, 0, -5});
  fast.setDestination({15, 0, 5});
  testing_support::runSeconds(*world, 3, kDt);
  float slowWay = slow.transform().position().x + 15, fastWay = fast.transform().position().x + 15;
  EXPECT_NEAR(slowWay, 3, 0.5f);
  EXPECT_NEAR(fastWay, 12, 1.5f);
}

// Destinations that cannot be reached: on a platform with no way up, or nowhere near the mesh.
TEST_F(NavigationTest, AnUnreachableDestinationIsReportedAsSuch) {
  ground();
  // It spans x from 35 to 45 while the ground ends at 20, so there are 15 m of nothing between
  // them besides the height.
  ground({40, 5, 0}, {10, 1, 10});  // a separate platform 5 m up, beyond the ground's edge
  ASSERT_TRUE(nav.bake(*world));
  NavAgent& walker = agent({0, 0, 0});
  world->frame(kDt);

  const Vec3 onPlatform{40, 5, 0};
  EXPECT_FALSE(nav.pathExists({0, 0, 0}, onPlatform));
  // Accepted, because there is navmesh at the goal even though no path leads there. The agent
  // walks the partial path towards the ground's edge at x = 20 and does not report arrival at its
  // end.
  ASSERT_TRUE(walker.setDestination(onPlatform));
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::Partial);
  EXPECT_FALSE(runUntil([&] { return walker.hasArrived(); }, 20));
  EXPECT_GT(walker.transform().position().x, 15) << "it walks as near as it can";

  const Vec3 nowhere{0, 0, 500};
  EXPECT_FALSE(nav.pathExists({0, 0, 0}, nowhere));
  EXPECT_FALSE(nav.nearestPoint(nowhere));
  // With no navmesh near the point the call fails, and it also drops the destination the agent had
  // before.
  EXPECT_FALSE(walker.setDestination(nowhere));
  EXPECT_FALSE(walker.hasDestination());
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::None);
}

TEST_F(NavigationTest, NearestPointLiesOnTheGroundOutsideObstacles) {
  ground();
  GameObject& house = box("House", {0, 2, 0}, {6, 4, 6});
  ASSERT_TRUE(nav.bake(*world));
  auto onGround = nav.nearestPoint({10, 3, 10}, 4);
  ASSERT_TRUE(onGround);
  EXPECT_NEAR(onGround->y, 0, 0.3f);
  // The point is inside the house, 2.5 m from its nearest wall, so a reach of 5 m is enough to
  // find ground outside it.
  auto nearHouse = nav.nearestPoint({0.5f, 0, 0}, 5);
  ASSERT_TRUE(nearHouse);
  EXPECT_FALSE(inFootprint(house, {6, 4, 6}, *nearHouse));
}

TEST_F(NavigationTest, ATeleportedAgentWalksOnFromWhereItWasPut) {
  ground();
  ASSERT_TRUE(nav.bake(*world));
  NavAgent& walker = agent({-15, 0, -15});
  walker.setDestination({15, 0, 15});
  testing_support::runSeconds(*world, 1, kDt);
  // The transform is written directly, behind the crowd's back. The next frame has to take the new
  // place over instead of putting the agent back; about 5.8 m then remain to the goal.
  walker.transform().setPosition({10, 0, 12});
  world->frame(kDt);
  EXPECT_LT(flatDistance(walker.transform().position(), {10, 0, 12}), 0.2f);
  EXPECT_TRUE(runUntil([&] { return walker.hasArrived(); }, 5));
}

TEST_F(NavigationTest, AgentsLeaveTheCrowdWhenDisabledOrDestroyed) {
  ground();
  NavAgent& a = agent({-5, 0, 0});
  NavAgent& b = agent({5, 0, 0});
  // Given before there is a navmesh: placed when the agent joins.
  EXPECT_TRUE(a.setDestination({-5, 0, 10}));
  // The agents were made before this bake, so they join in the frame after it, and the waiting
  // destination becomes a path at that point.
  ASSERT_TRUE(nav.bake(*world));
  world->frame(kDt);
  EXPECT_EQ(nav.counts().agents, 2);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);

  // A disabled agent leaves the crowd but remains a component, and enabling it lets it join again.
  b.setEnabled(false);
  world->frame(kDt);
  EXPECT_EQ(nav.counts().agents, 1);
  EXPECT_FALSE(b.isOnNavMesh());
  b.setEnabled(true);
  world->frame(kDt);
  EXPECT_EQ(nav.counts().agents, 2);

  world->destroy(a.gameObject());
  world->frame(kDt);
  EXPECT_EQ(nav.counts().agents, 1);
  // Runs on after the other agent is gone, to show that the one left behind is not disturbed by
  // the removal.
  testing_support::runSeconds(*world, 1, kDt);
  EXPECT_TRUE(b.isOnNavMesh());
}

TEST_F(NavigationTest, AgentsBeyondTheCrowdsSizeWaitForAPlace) {
  engine::NavSettings settings;
  settings.maxAgents = 1;
  // Replaces the fixture's world, and with it the system `nav` refers to, so the test works with
  // `small` from here on.
  world = testing_support::makeWorld();
  Navigation& small = world->addSystem(std::make_unique<Navigation>(settings));
  ground();
  NavAgent& first = agent({-5, 0, 0});
  NavAgent& second = agent({5, 0, 0});
  ASSERT_TRUE(small.bake(*world));
  // Steps the navigation alone, without a world frame; one step is enough to place an agent or to
  // turn it away.
  small.step(kDt);
  EXPECT_TRUE(first.isOnNavMesh());
  EXPECT_FALSE(second.isOnNavMesh());
  EXPECT_TRUE(world->log().contains("the crowd is full (1 agents); 'Walker"));
  // Gives up the one place, which the waiting agent takes in the next step without being asked
  // again.
  first.setEnabled(false);
  small.step(kDt);
  EXPECT_TRUE(second.isOnNavMesh());
}

TEST_F(NavigationTest, ALoadedSceneIsBakedFromItsColliders) {
  // Filled in by the scene's builder, so it is null until the scene is loaded.
  NavAgent* walker = nullptr;
  world = testing_support::makeWorld({{"yard", [&](World& w) {
                                         GameObject& g = w.createObject("Ground");
                                         g.transform().setPosition({0, -0.5f, 0});
                                         g.addComponent<BoxCollider>().setSize({30, 1, 30});
                                         g.addComponent<NavSurface>();
                                         GameObject& o = w.createObject("Walker");
                                         o.transform().setPosition({-10, 0, 0});
                                         walker = &o.addComponent<NavAgent>();
                                       }}});
  // Added before the scene is loaded, because the load itself sets off the bake; nothing here
  // calls it.
  Navigation& own = world->addSystem(std::make_unique<Navigation>());
  world->loadScene(0);
  EXPECT_TRUE(own.hasNavMesh());
  ASSERT_TRUE(walker->setDestination({10, 0, 0}));
  EXPECT_TRUE(runUntil([&] { return walker->hasArrived(); }, 15));
}

// Where a load's work is done a slice a frame (the browser), the scene's frames wait for the
// bake, and the navmesh is the one a whole bake makes.
TEST_F(NavigationTest, ASceneBakedInSlicesHoldsItsFramesAndMatchesAWholeBake) {
  // Both worlds are built by the same function, so this points to the walker of whichever loaded
  // last. The sliced world loads second, which makes it the one watched below.
  NavAgent* walker = nullptr;
  auto yard = [&](World& w) {
    GameObject& g = w.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({120, 1, 120});
    g.addComponent<NavSurface>();
    GameObject& wall = w.createObject("Wall");
    wall.transform().setPosition({0, 1, 0});
    wall.addComponent<BoxCollider>().setSize({40, 2, 1});
    GameObject& o = w.createObject("Walker");
    o.transform().setPosition({-10, 0, -10});
    walker = &o.addComponent<NavAgent>();
  };
  engine::NavSettings settings;
  // Asks for a second navmesh for the wide body, so the slices have two to get through.
  settings.wideAgentRadius = 2;
  auto whole = testing_support::makeWorld({{"yard", yard}});
  Navigation& wholeNav = whole->addSystem(std::make_unique<Navigation>(settings));
  // The slice budget is left as it was, and the navmesh is there as soon as the load returns.
  whole->loadScene(0);
  ASSERT_TRUE(wholeNav.hasNavMesh(engine::NavBody::Wide));

  world = testing_support::makeWorld({{"yard", yard}});
  Navigation& sliced = world->addSystem(std::make_unique<Navigation>(settings));
  world->setLoadSliceBudget(1e-9);  // one tile a frame
  world->loadScene(0);
  int held = 0;
  // The cap turns a bake that never finishes into a failed check instead of an endless loop.
  while (world->settling() && held < 1000) {
    EXPECT_FALSE(walker->isOnNavMesh());
    world->frame(kDt);
    if (!world->settling()) break;  // the frame that finished the bake went on to play
    ++held;
    EXPECT_EQ(world->time().frameCount(), 0) << "a frame ran while the bake went on";
  }
  EXPECT_GT(held, 4) << "the bake was not spread over frames";
  EXPECT_FALSE(world->settling());
  EXPECT_EQ(world->time().frameCount(), 1);
  ASSERT_TRUE(sliced.hasNavMesh(engine::NavBody::Wide));
  // Equal tile and polygon counts stand for equal navmeshes.
  EXPECT_EQ(sliced.counts().tiles, wholeNav.counts().tiles);
  EXPECT_EQ(sliced.counts().polygons, wholeNav.counts().polygons);
  // The goal lies straight across the wall, which covers x from -20 to 20, so the walker has to go
  // round the end 10 m to its west.
  ASSERT_TRUE(walker->setDestination({-10, 0, 10}));
  EXPECT_TRUE(runUntil([&] { return walker->hasArrived(); }, 20));
}

TEST_F(NavigationTest, ASceneWithoutNavSurfaceHasNoNavMesh) {
  box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  // Having nothing to bake counts as success, so a true result does not prove that there is a
  // navmesh; that has to be asked for separately.
  EXPECT_TRUE(nav.bake(*world));
  EXPECT_FALSE(nav.hasNavMesh());
  NavAgent& walker = agent({});
  world->frame(kDt);
  EXPECT_FALSE(walker.isOnNavMesh());
  EXPECT_FALSE(nav.pathExists({}, {1, 0, 0}));
}

// A wall across the yard with a gap four metres wide, and small posts in the open part.
class WideNavigationTest : public NavigationTest {
 protected:
  // Puts a world with its own settings in place of the base fixture's, so tests here use `wide`
  // and not `nav`. The bake is left to them, which lets them add objects first.
  WideNavigationTest() {
    engine::NavSettings settings;
    // A radius of 2.5 m needs 5 m of room, more than the gap's 4.
    settings.wideAgentRadius = 2.5f;
    // The posts fall under this limit by their 0.4 m footprint although they are 2 m tall; the
    // walls do not, although they are 1 m thick, since they are 18 m long.
    settings.wideIgnoreSmallerThan = 1.5f;
    world = testing_support::makeWorld();
    wide = &world->addSystem(std::make_unique<Navigation>(settings));
    ground();
    box("WallWest", {-11, 1, 0}, {18, 2, 1});  // x -20 .. -2
    box("WallEast", {11, 1, 0}, {18, 2, 1});   // x 2 .. 20: a gap from -2 to 2
    for (float x : {-2.0f, 0.0f, 2.0f}) box("Post", {x, 1, 8}, {0.4f, 2, 0.4f});
  }
  Navigation* wide = nullptr;
};

TEST_F(WideNavigationTest, AWideBodyIsKeptOutOfGapsAndTramplesSmallThings) {
  ASSERT_TRUE(wide->bake(*world));
  ASSERT_TRUE(wide->hasNavMesh(engine::NavBody::Wide));
  const Vec3 south{0, 0, -10}, north{0, 0, 12};
  // Walkers go through the gap; the wide body has no way past the wall.
  EXPECT_TRUE(wide->pathExists(south, north));
  EXPECT_FALSE(wide->pathExists(south, north, engine::NavBody::Wide));
  // The posts are obstacles to walkers, but not to the wide body.
  EXPECT_FALSE(wide->nearestPoint({0, 0, 8}, 0.2f).has_value());
  // The reach of 0.2 m does not get past a post's own half width, so a hit means that there is
  // navmesh where the post stands.
  EXPECT_TRUE(wide->nearestPoint({0, 0, 8}, 0.2f, engine::NavBody::Wide).has_value());
  // The nearest point to the gap that the wide body reaches from the south lies south of the wall.
  auto reached = wide->nearestReachablePoint(south, {0, 0, 3}, 8, engine::NavBody::Wide);
  ASSERT_TRUE(reached.has_value());
  EXPECT_LT(reached->z, -0.5f);
  // Asked without a starting point, the search may answer with a place the body cannot get to from
  // the south: here one north of the wall, whose face is at z = 0.5.
  auto nearest = wide->nearestPoint({0, 0, 3}, 8, engine::NavBody::Wide);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_GT(nearest->z, 0.5f);
}

TEST_F(WideNavigationTest, AnObstacleIsCarvedIntoBothNavmeshes) {
  GameObject& crate = world->createObject("Crate");
  crate.transform().setPosition({10, 1, 10});
  crate.addComponent<NavObstacle>().setSize({2, 2, 2});
  ASSERT_TRUE(wide->bake(*world));
  // The bake alone is not relied on for the crate; obstacles are carved in a step.
  wide->step(kDt);
  EXPECT_EQ(wide->counts().obstacles, 1);
  // Widened by the wide body's radius: 1 + 2.5 metres from its middle.
  const Vec3 beside{10, 0, 12.5f};
  // The crate ends at z = 11. With 2.5 m added the wide body is kept out up to 13.5, so 12.5 is
  // closed to it, while a walker has 1.5 m to spare there.
  EXPECT_FALSE(wide->nearestPoint(beside, 0.2f, engine::NavBody::Wide).has_value());
  EXPECT_TRUE(wide->nearestPoint(beside, 0.2f).has_value());
  // Switching off the whole object, not just the obstacle on it, also takes the carving out again.
  crate.setActive(false);
  wide->step(kDt);
  EXPECT_TRUE(wide->nearestPoint(beside, 0.2f, engine::NavBody::Wide).has_value());
}

}  // namespace
