// Defenders: a patrol that catches the animal (slow motion, circling camera, failure panel)
// and takes out male pedestrians.

#include <cmath>
#include <memory>

#include "city/EnemyAI.h"
#include "city/NavMeshMovement.h"
#include "city_fixture.h"
#include "platform/graphics/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/path_mover.h"

namespace city_test {
namespace {

// Walks bodies into the 2 m trigger sphere of a defender and checks what it does to the animal and
// to pedestrians. Each test builds on the fixture's defender, route and inactive camera, steps the
// world until the encounter shows, then reads the time scale, animator state, log and HUD panels.
// Frames are counted in unscaled time while gameTime() follows the time scale, so the same stretch
// has two lengths during slow motion.
constexpr float kFrame = 1.0f / 60;  // seconds of unscaled time a frame

// Only the Walk state has a rule, tied to the Walk flag. Nothing here leads to Attack3, so a test
// that sees that state knows it was asked for from outside the controller.
std::shared_ptr<const engine::AnimatorController> defenderMoves() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->addBool("Walk").addState("Idle", 1, true).addState("Walk", 1, true).addState("Attack3", 3, false);
  c->whileBools("Walk", {{"Walk", true}});
  return c;
}

// Members are initialised in the order declared, so the defender has to stand above the components
// that are added to it.
class EnemyAITest : public CityTest {
 protected:
  GameObject& defender = world->createObject("Defender");
  GameObject& path = world->createObject("Path");
  GameObject& camera = world->createObject("CatchCamera");
  EnemyAI& enemy = defender.addComponent<EnemyAI>();
  // The underscore matters: a member called mover would hide CityTest::mover(), which the tests
  // call to make their bodies.
  engine::WaypointMover& mover_ = defender.addComponent<engine::WaypointMover>();
  engine::Animator& animator = defender.addComponent<engine::Animator>(defenderMoves());

  EnemyAITest() {
    auto& reach = defender.addComponent<engine::SphereCollider>();
    reach.setRadius(2);
    // As a trigger the sphere reports bodies without stopping them, so they can walk right through
    // it.
    reach.setTrigger(true);
    defender.transform().setPosition({0, 1, 0});
    // Both waypoints share the defender's height and z, so a patrol shows up as a change of x
    // alone.
    world->createObject("A", &path).transform().setPosition({-10, 1, 0});
    world->createObject("B", &path).transform().setPosition({10, 1, 0});
    mover_.path = &path;
    camera.transform().setPosition({0, 5, -10});
    // Starts off, so that finding it active later proves a catch switched it on.
    camera.setActive(false);
    enemy.camera = &camera;
  }
  void frames(int n) { testing_support::run(*world, n, kFrame); }
  float gameTime() const { return static_cast<float>(world->time().time()); }
};

TEST_F(EnemyAITest, TheCatchSlowsTheWorldThenFailsFiveGameSecondsAfterTheIdlePose) {
  Game_Dailogue& hud = dialogue();
  // Half a second of patrol, enough for the walk to have moved the defender off x = 0 before the
  // position is sampled.
  frames(30);
  EXPECT_EQ(animator.currentState(), "Walk");
  Vec3 patrolled = defender.transform().position();
  EXPECT_NE(patrolled.x, 0);

  // Placed relative to where the defender is now, because it goes on patrolling until the catch.
  GameObject& animal = mover("Player", defender.transform().position() + Vec3{0, 0, -5}, {0, 0, 4});
  GameObject& model = world->createObject("Model", &animal);
  // Caps the wait at 200 frames, so a catch that never comes fails the assertion below instead of
  // hanging the test.
  int guard = 0;
  while (hud.Controls->activeSelf() && guard++ < 200) frames(1);
  ASSERT_FALSE(hud.Controls->activeSelf());  // the controls went at once
  float caught = gameTime();
  EXPECT_FALSE(model.activeSelf());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_TRUE(mover_.isStopped());
  EXPECT_EQ(animator.currentState(), "Attack3");
  EXPECT_TRUE(world->log().contains("hahahaha"));
  animal.getComponent<engine::Rigidbody>()->setVelocity({});

  // Half speed for three seconds of real time.
  float idleAt = -1;
  // Three seconds are 180 frames; stopping one short keeps rounding at the boundary from deciding
  // the result.
  for (int i = 0; i < 179; ++i) {
    EXPECT_FLOAT_EQ(world->time().timeScale(), 0.5f) << "frame " << i;
    frames(1);
  }
  float failedAt = -1;
  // Both times start at -1, meaning not seen yet. The 600 frames give ten real seconds, twice the
  // five expected from the idle pose.
  for (int i = 0; i < 600 && failedAt < 0; ++i) {
    if (idleAt < 0 && animator.currentState() == "Idle") idleAt = gameTime();
    if (idleAt >= 0) {
      EXPECT_FLOAT_EQ(world->time().timeScale(), 1);  // full speed from the idle pose
    }
    // The speed is checked before the frame and the panel after it, so the frame that stops time
    // ends the loop before a scale of 0 could fail the check for 1.
    frames(1);
    if (hud.FailedPanel->activeSelf()) failedAt = gameTime();
  }
  EXPECT_FLOAT_EQ(world->time().timeScale(), 0);  // the failure panel stops time
  ASSERT_GE(idleAt, 0);
  // Three real seconds at half speed are 3 * 0.5 = 1.5 game seconds, give or take two frames.
  EXPECT_NEAR(idleAt - caught, 1.5f, 2 * kFrame);
  EXPECT_NEAR(failedAt - idleAt, 5, 2 * kFrame);
  EXPECT_TRUE(enemy.rotateCamera);
  // The camera circled at 60 degrees a second, keeping its distance.
  Vec3 centre = defender.transform().position();
  // The defender walks on a little between the sample and the catch, hence the slack. It changes
  // the distance slowly: with x at 1 it is sqrt(1 + 16 + 100) = 10.82, with x at 2 it is 10.95.
  EXPECT_NEAR(engine::distance(camera.transform().position(), centre), engine::distance(Vec3{0, 5, -10}, patrolled),
              0.5f);
  EXPECT_EQ(defender.transform().position().x, centre.x);  // it patrols no more
}

TEST_F(EnemyAITest, TheCirclingCameraNeverStandsInsideABuildingAndThePanelSaysWhatHappened) {
  Game_Dailogue& hud = dialogue();
  engine::Text& reason = world->createObject("Reason").addComponent<engine::Text>();
  hud.failReason = &reason;
  // Three blocks on the camera's circle round the defender.
  struct Block {
    Vec3 at, size;
  };
  // Each block is centred 10 m out and 14 m high, well above the camera's height of 5. The -z
  // side, where the camera starts, is left free.
  const Block blocks[] = {{{10, 0, 0}, {6, 14, 6}}, {{-10, 0, 0}, {6, 14, 6}}, {{0, 0, 10}, {6, 14, 6}}};
  for (const Block& b : blocks) standing("Block", b.at, b.size);
  frames(1);
  mover_.stop();
  // The cube's front face starts at z = -4.5 and the reach begins near -2, so 2.5 m at 4 m/s takes
  // about 38 frames.
  GameObject& animal = mover("Player", {0, 1, -5}, {0, 0, 4});
  int guard = 0;
  while (hud.Controls->activeSelf() && guard++ < 200) frames(1);
  ASSERT_FALSE(hud.Controls->activeSelf());
  animal.getComponent<engine::Rigidbody>()->setVelocity({});
  EXPECT_EQ(reason.text, "Caught by a guard");
  int circling = 0;
  for (int i = 0; i < 60 * 9 && !hud.FailedPanel->activeSelf(); ++i) {
    frames(1);
    // Frames before the circling are skipped and the rest counted, so the test cannot pass without
    // having looked at the moving camera.
    if (!enemy.rotateCamera) continue;
    ++circling;
    Vec3 p = camera.transform().position();
    for (const Block& b : blocks) {
      // With the block at x = 10, a camera at (8, 5, 2) is inside: 2 < 3, 2 < 3 and 5 < 14. At x =
      // 6 the first difference is 4, so it is outside.
      bool inside = std::abs(p.x - b.at.x) < b.size.x / 2 && std::abs(p.z - b.at.z) < b.size.z / 2 && p.y < b.size.y;
      ASSERT_FALSE(inside) << "frame " << i << ": the camera stands at " << p.x << ", " << p.y << ", " << p.z;
    }
  }
  EXPECT_GT(circling, 60 * 3);  // it went round most of a circle
  EXPECT_TRUE(hud.FailedPanel->activeSelf());
}

TEST_F(EnemyAITest, TheAnimalEnteringAgainDuringTheCatchStartsNoSecondSequence) {
  Game_Dailogue& hud = dialogue();
  frames(1);
  mover_.stop();
  GameObject& animal = mover("Player", {0, 1, -5}, {0, 0, 4});
  auto* body = animal.getComponent<engine::Rigidbody>();
  int guard = 0;
  while (hud.Controls->activeSelf() && guard++ < 200) frames(1);
  ASSERT_FALSE(hud.Controls->activeSelf());
  body->setVelocity({});
  frames(180);  // the slow motion: 1.5 game seconds
  ASSERT_EQ(animator.currentState(), "Idle");
  // Out of the reach and back in, while the camera circles.
  body->setVelocity({0, 0, -8});
  // At full speed 60 frames carry the body 8 m out, far beyond the reach, and the next 60 bring it
  // back.
  frames(60);
  body->setVelocity({0, 0, 8});
  frames(60);
  body->setVelocity({});
  frames(30);
  EXPECT_FLOAT_EQ(world->time().timeScale(), 1);  // no second slow motion
  int catches = 0;
  for (const std::string& line : world->log().lines()) catches += line.find("hahahaha") != std::string::npos;
  EXPECT_EQ(catches, 1);
  // The 150 frames since the idle pose plus these 180 make 5.5 seconds, past the five after which
  // the level fails.
  frames(60 * 3);
  EXPECT_TRUE(hud.FailedPanel->activeSelf());
  EXPECT_FLOAT_EQ(world->time().timeScale(), 0);
}

TEST_F(EnemyAITest, OnceTheLevelIsWonACatchChangesNothing) {
  // The order counts: both passes share one log, so the pass that expects no laugh has to run
  // before the one that causes it.
  for (bool duringTheCatch : {false, true}) {
    SCOPED_TRACE(duringTheCatch ? "won during the slow motion" : "won before the catch");
    world->time().setTimeScale(1);
    Game_Dailogue& hud = dialogue();
    GameObject& d = world->createObject("Defender2");
    d.transform().setPosition({0, 1, 0});
    auto& reach = d.addComponent<engine::SphereCollider>();
    reach.setRadius(2);
    reach.setTrigger(true);
    auto& guard = d.addComponent<EnemyAI>();
    frames(1);
    if (!duringTheCatch) hud.Complete();
    GameObject& animal = mover("Player", {0, 1, -5}, {0, 0, 4});
    // Waits on the position, as a level already won gives no reaction to wait for.
    for (int i = 0; i < 600 && animal.transform().position().z < -1; ++i) frames(1);  // well in its reach
    animal.getComponent<engine::Rigidbody>()->setVelocity({});
    if (duringTheCatch) {
      ASSERT_TRUE(world->log().contains("hahahaha"));
      hud.Complete();
    } else {
      EXPECT_FALSE(world->log().contains("hahahaha"));
    }
    frames(60 * 12);
    EXPECT_FLOAT_EQ(world->time().timeScale(), 0.3f);  // the completion's slow motion stands
    EXPECT_FALSE(hud.FailedPanel->activeSelf());
    EXPECT_FALSE(guard.rotateCamera);
    world->destroy(d);
    world->destroy(animal);
    world->destroy(hud.gameObject());
    frames(1);
  }
}

TEST_F(EnemyAITest, AMalePedestrianIsTakenOutAndAFemaleIsLeftAlone) {
  frames(1);
  mover_.stop();
  GameObject& woman = mover("Female", {0, 1, -4}, {0, 0, 4});
  auto& her = woman.addComponent<NavMeshMovement>();
  // In 90 frames she covers 6 m, from z = -4 to 2, straight through the defender.
  frames(90);
  EXPECT_TRUE(woman.activeSelf());
  EXPECT_TRUE(her.IsLive);
  world->destroy(woman);
  GameObject& man = mover("Male", {0, 1, -4}, {0, 0, 4});
  auto& him = man.addComponent<NavMeshMovement>();
  frames(90);
  EXPECT_FALSE(man.activeSelf());
  EXPECT_FALSE(him.IsLive);
  EXPECT_EQ(animator.currentState(), "Attack3");
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_FLOAT_EQ(world->time().timeScale(), 1);
}

// A pedestrian as the city has them: a collider with no body, moved by its navigation agent.
TEST_F(EnemyAITest, AManWalkingIntoTheReachIsHiddenAndBackTenSecondsLater) {
  auto& nav = world->addSystem(std::make_unique<engine::Navigation>());
  ground.addComponent<engine::NavSurface>();
  ASSERT_TRUE(nav.bake(*world));
  frames(1);
  mover_.stop();
  GameObject& route = world->createObject("Route");
  for (Vec3 p : {Vec3{0, 0, -8}, Vec3{0, 0, 8}}) world->createObject("Point", &route).transform().setPosition(p);
  GameObject& man = world->createObject("Man");
  man.tag = "Male";
  man.transform().setPosition({0, 0, -6});
  auto& capsule = man.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  // Half the height, so the capsule stands with its feet at the object's origin.
  capsule.setCenter({0, 0.9f, 0});
  man.addComponent<engine::NavAgent>();
  auto& him = man.addComponent<NavMeshMovement>();
  him.MovingPoints = &route;
  // Heading for the far point at z = 8 takes him from -6 through the defender at 0.
  him.Referencmovingpoint = route.children()[1];

  int guard = 0;
  while (man.activeSelf() && guard++ < 600) frames(1);
  ASSERT_FALSE(man.activeSelf()) << "he walked through the reach; at " << man.transform().position().z;
  // Measured from his feet, about 1 m below the defender's centre, so 2.5 allows some 2.29 m along
  // the ground.
  EXPECT_LT(engine::distance(man.transform().position(), defender.transform().position()), 2.5f);
  EXPECT_FALSE(him.IsLive);
  EXPECT_EQ(animator.currentState(), "Attack3");
  EXPECT_FALSE(camera.activeSelf()) << "a man is no catch of the animal";
  // Together with the next ten frames this brackets the return: still hidden after 9.92 seconds,
  // back by 10.08.
  frames(595);
  EXPECT_FALSE(man.activeSelf());
  frames(10);
  EXPECT_TRUE(man.activeSelf());
  EXPECT_NEAR(man.transform().position().z, -8, 0.1f);  // at the start of his route
}

}  // namespace
}  // namespace city_test
