/*
 * Covers the physics world as game code meets it: falling and resting, settings and forces,
 * contact and trigger calls, rays, mesh colliders, changes between steps, scene loading and
 * repeatability. The pattern is to build objects, run fixed steps so that they join the simulation
 * and move, then compare poses, logs, ray hits or counts. Most setups lean on simple sums: half
 * heights give the resting height, and steps of 0.02 s give the fall. Exact comparisons are used
 * where a value must not change at all, tolerances where the solver has a say.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "physics_fixture.h"
#include "support/test_world.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Quat;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;
using engine::World;

namespace {

using physics_testing::ContactLog;
using physics_testing::kStep;
using physics_testing::PhysicsTest;

TEST_F(PhysicsTest, BoxFallsUnderGravityAndComesToRestOnTheGround) {
  ground();
  GameObject& b = box("Box", {0, 5, 0}, Vec3::one(), true);
  steps(10);
  // Ten steps of 0.02 s: v = 10 g dt exactly with one integration per step.
  EXPECT_NEAR(rb(b).velocity().y, -9.81f * 0.2f, 1e-4f);
  EXPECT_LT(y(b), 5.0f);
  // The fall of 4.5 m takes about one second; the rest of the 4.8 s is for settling and falling
  // asleep.
  steps(240);
  EXPECT_NEAR(y(b), 0.5f, 0.02f);
  EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(rb(b).velocity().length(), 0.05f);
  EXPECT_TRUE(rb(b).isSleeping());
}

TEST_F(PhysicsTest, SettingsHoldTheBodyAsAsked) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> setUp;
    // May be empty, for a case that needs nothing done between steps. Forces last one step, so the
    // cases that push do it again before each one.
    std::function<void(Rigidbody&)> eachStep;
    Vec3 expectedMove;  // after one second
    bool exact;         // position and rotation bit for bit where no motion is expected
  };
  // Gravity stays on for the frozen Y and the kinematic case, so either setting failing to hold
  // would show as a fall of about 5 m. The velocity of 5 on the frozen axis must be dropped too,
  // while 2 and 1 m/s over 50 steps of 0.02 s give 2 and 1 m.
  const Case cases[] = {
      {"freeze Y moves on X and Z only", [](Rigidbody& r) { r.constraints = Rigidbody::kFreezePositionY; },
       [](Rigidbody& r) { r.setVelocity({2, 5, 1}); }, {2, 0, 1}, false},
      {"gravity off floats", [](Rigidbody& r) { r.useGravity = false; }, nullptr, {0, 0, 0}, true},
      {"kinematic ignores forces", [](Rigidbody& r) { r.isKinematic = true; },
       [](Rigidbody& r) {
         r.addForce({500, 500, 0});
         r.addForce({0, 0, 50}, ForceMode::VelocityChange);
       },
       {0, 0, 0}, true},
      {"frozen rotation does not turn",
       [](Rigidbody& r) {
         r.useGravity = false;
         r.constraints = Rigidbody::kFreezeRotation;
       },
       [](Rigidbody& r) { r.setAngularVelocity({3, 2, 1}); }, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& b = box(c.name, {0, 10, 0}, Vec3::one(), true);
    c.setUp(rb(b));
    Vec3 start = b.transform().position();
    for (int i = 0; i < 50; ++i) {
      if (c.eachStep) c.eachStep(rb(b));
      steps(1);
    }
    Vec3 moved = b.transform().position() - start;
    EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-3f);
    EXPECT_NEAR(moved.z, c.expectedMove.z, 1e-3f);
    // The expected height change is zero in all four cases, so it is compared without tolerance.
    EXPECT_EQ(moved.y, c.expectedMove.y) << "height must not drift at all";
    if (c.exact) {
      EXPECT_EQ(b.transform().position(), start);
      EXPECT_EQ(b.transform().rotation(), Quat::identity());
    }
    world->destroy(b);
  }
}

TEST_F(PhysicsTest, EachForceModeChangesTheVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // m/s after one step, for 10 along X on 2 kg
  };
  // With a step of 0.02 s: 10 * 0.02 / 2 = 0.1 for a force, 10 * 0.02 = 0.2 for an acceleration,
  // 10 / 2 = 5 for an impulse, and 10 for a velocity change. Mass counts in the first and third,
  // the step length in the first two.
  const Case cases[] = {{ForceMode::Force, 10 * kStep / 2},
                        {ForceMode::Acceleration, 10 * kStep},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& b = box("Pushed", {0, 10, 0}, Vec3::one(), true);
    rb(b).mass = 2;
    rb(b).useGravity = false;
    // Puts the body into the simulation first, so that the next step differs from this one by the
    // push alone.
    steps(1);
    rb(b).addForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb(b).velocity().x, 0.0f) << "applied at the next step, not at once";
    steps(1);
    EXPECT_NEAR(rb(b).velocity().x, c.expectedSpeed, 1e-5f);
    steps(1);
    EXPECT_NEAR(rb(b).velocity().x, c.expectedSpeed, 1e-5f) << "a force acts over one step only";
    world->destroy(b);
  }
}

TEST_F(PhysicsTest, NoStepsWhileTimeIsStopped) {
  GameObject& b = box("Box", {0, 5, 0}, Vec3::one(), true);
  world->time().setTimeScale(0);
  // Frames of 1/60 s go by, but scaled time stands still and no fixed step falls due; the height
  // is compared exactly.
  testing_support::run(*world, 100, 1.0f / 60);
  EXPECT_EQ(y(b), 5.0f);
  world->time().setTimeScale(1);
  steps(5);
  EXPECT_LT(y(b), 5.0f);
}

// Both objects carry a log, so each contact must show up once per side, named after the other
// object and with vectors that point the opposite way.
TEST_F(PhysicsTest, CollisionStartsOnceAndEndsOnceOnBothSides) {
  GameObject& g = ground();
  GameObject& b = box("Box", {0, 2, 0}, Vec3::one(), true);
  auto& groundLog = g.addComponent<ContactLog>();
  auto& boxLog = b.addComponent<ContactLog>();
  // The box lands after about 0.55 s and then rests for the remainder of the 3 s. Lasting contact
  // must not add another enter.
  steps(150);
  // An assertion and not an expectation, since enters[0] is read from both logs below.
  ASSERT_EQ(groundLog.calls, std::vector<std::string>{"enter Box"});
  ASSERT_EQ(boxLog.calls, std::vector<std::string>{"enter Ground"});

  const Collision& onBox = boxLog.enters[0];
  EXPECT_EQ(onBox.rigidbody, nullptr) << "the ground is static";
  EXPECT_EQ(onBox.thisCollider, b.getComponent<BoxCollider>());
  ASSERT_FALSE(onBox.contacts.empty());
  EXPECT_GT(onBox.contacts[0].normal.y, 0.99f) << "from the ground towards the box";
  EXPECT_GT(onBox.impulse.y, 0.0f);
  EXPECT_LT(onBox.relativeVelocity.y, -1.0f) << "it was falling when it hit";
  const Collision& onGround = groundLog.enters[0];
  EXPECT_EQ(onGround.rigidbody, &rb(b));
  EXPECT_LT(onGround.contacts[0].normal.y, -0.99f);
  // Compared exactly: the two sides must carry the same number with opposite signs.
  EXPECT_EQ(onGround.impulse.y, -onBox.impulse.y);

  // With gravity off the box keeps rising after the push, so it cannot land again and add a second
  // enter.
  rb(b).useGravity = false;
  rb(b).setVelocity({0, 3, 0});
  steps(50);
  EXPECT_EQ(groundLog.calls, (std::vector<std::string>{"enter Box", "exit Box"}));
  EXPECT_EQ(boxLog.calls, (std::vector<std::string>{"enter Ground", "exit Ground"}));
}

TEST_F(PhysicsTest, ContactHandlersMayAddAndRemoveBodies) {
  ground();
  // A prop standing on the ground is knocked into a body when the player lands on it, and
  // turns static again when, as a body, it touches the ground.
  GameObject& prop = box("Prop", {0, 0.5f, 0}, Vec3::one());
  GameObject& player = box("Player", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);
  player.tag = "Player";
  int knocks = 0, settles = 0;
  // Whether the prop has a body serves as its state. Without one, the player's landing adds it;
  // with one, the ground's touch removes it. Both happen inside contact delivery, so the set of
  // bodies changes while calls are still going out.
  prop.addComponent<ContactLog>().onEnter = [&](ContactLog& self, const Collision& c) {
    Rigidbody* body = self.getComponent<Rigidbody>();
    if (c.gameObject().tag == "Player" && !body) {
      ++knocks;
      self.gameObject().addComponent<Rigidbody>().addForce({0, 0, 500});
    } else if (c.gameObject().tag == "Ground" && body) {
      ++settles;
      // Destroys the component alone; the prop and its collider stay as a static.
      self.world().destroy(*body);
    }
  };
  // A third body destroys itself when it lands, while other contacts are still being delivered.
  GameObject& brick = box("Brick", {3, 1, 0}, Vec3::one(), true);
  brick.addComponent<ContactLog>().onEnter = [](ContactLog& self, const Collision&) {
    self.world().destroy(self.gameObject());
  };
  steps(200);
  EXPECT_EQ(knocks, 1);
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(prop.getComponent<Rigidbody>(), nullptr);
  // The force acted along Z, so movement there shows that the body created in the handler really
  // took part in a step.
  EXPECT_GT(prop.transform().position().z, 0.01f) << "it moved while it was a body";
  EXPECT_EQ(world->find("Brick"), nullptr);
  Vec3 rest = prop.transform().position();
  steps(50);
  // An exact match, since a static is not moved by the simulation.
  EXPECT_EQ(prop.transform().position(), rest) << "static again";
}

TEST_F(PhysicsTest, HandlersMayDestroyObjectsAtOnceOutsideAFrame) {
  // Outside a frame, destruction frees at once: delivery must notice both sides going away.
  ground();
  for (int i = 0; i < 4; ++i) {
    // The boxes start with their undersides at y = 0, touching the ground, and stand 2 m apart, so
    // the ground is the one thing they meet.
    GameObject& b = box("Falling " + std::to_string(i), {i * 2.0f, 0.5f, 0}, Vec3::one(), true);
    b.addComponent<ContactLog>().onEnter = [](ContactLog& self, const Collision& c) {
      // Taken before anything is destroyed, so that the calls below do not depend on self.
      World& w = self.world();
      if (!c.gameObject().isDestroyed() && c.gameObject().tag == "Ground") w.destroy(c.gameObject());
      // Must come last: outside a frame it frees the object that owns this log, so self may not be
      // used afterwards.
      w.destroy(self.gameObject());
    };
  }
  GameObject& probe = box("Probe", {0, 5, 0}, Vec3::one());
  // Steps the physics directly and not through a world frame, which is what makes destroy() act
  // immediately in the handlers.
  for (int i = 0; i < 3; ++i) physics.fixedStep(*world, kStep);
  EXPECT_EQ(world->find("Ground"), nullptr);
  EXPECT_EQ(world->find("Falling 0"), nullptr);
  // The others' contacts were with the ground, gone before their turn: dropped, not delivered.
  EXPECT_NE(world->find("Falling 3"), nullptr);
  RaycastHit hit;
  // The world must still answer queries after the removals. The probe's top at 5.5 is the first
  // thing below the ray's origin.
  EXPECT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
  EXPECT_EQ(&hit.gameObject(), &probe);
}

TEST_F(PhysicsTest, TriggersReportBodiesThatEnterAndLeave) {
  // The zone spans y 4 to 6. The ball, 0.25 in radius, enters below 6.25 and has left below 3.75.
  GameObject& zone = box("Zone", {0, 5, 0}, {4, 2, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  auto& zoneLog = zone.addComponent<ContactLog>();
  GameObject& ball = world->createObject("Ball");
  ball.transform().setLocalPosition({0, 8, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  ball.addComponent<Rigidbody>();
  auto& ballLog = ball.addComponent<ContactLog>();
  // A static box inside the zone is no body: it never reports.
  box("Crate", {1, 5, 1}, {0.5f, 0.5f, 0.5f});
  // A kinematic body counts, when game code moves it in; so does the trigger it carries, which
  // never reports the body's own collider that it overlaps.
  GameObject& lift = box("Lift", {10, 5, 0}, Vec3::one(), true);
  rb(lift).isKinematic = true;
  // The sensor sits at the lift's origin, inside the lift's own box, so the overlap with its own
  // body exists from the first step.
  GameObject& sensor = world->createObject("Sensor", &lift);
  sensor.addComponent<SphereCollider>().setTrigger(true);
  auto& sensorLog = sensor.addComponent<ContactLog>();
  steps(5);
  // After five steps the ball is still well above the zone, so the lift and its sensor come in
  // first, which fixes the order expected below. They stay inside, hence no untrigger for them.
  lift.transform().setLocalPosition({0.5f, 5, -1});
  steps(100);  // the ball falls through the zone and out of it

  EXPECT_EQ(zoneLog.calls,
            (std::vector<std::string>{"trigger Lift", "trigger Sensor", "trigger Ball", "untrigger Ball"}));
  EXPECT_EQ(ballLog.calls, (std::vector<std::string>{"trigger Zone", "untrigger Zone"}));
  // Two triggers report each other here: the sensor rides on a body, the zone has none.
  EXPECT_EQ(sensorLog.calls, std::vector<std::string>{"trigger Zone"});
  EXPECT_LT(y(ball), 0.0f) << "a trigger pushes nothing";
}

// Contacts are found before the bodies move: a trigger still reports a body in the step that
// brought it in, for a body falling in and for a static that game code moves onto one.
TEST_F(PhysicsTest, TriggersReportInTheStepThatBringsABodyIn) {
  // The zone's top is at 6 and the ball's radius 0.25, so they overlap once the centre is below
  // 6.25.
  GameObject& zone = box("Zone", {0, 5, 0}, {4, 2, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  auto& zoneLog = zone.addComponent<ContactLog>();
  GameObject& ball = world->createObject("Ball");
  ball.transform().setLocalPosition({0, 9, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  ball.addComponent<Rigidbody>();
  int inside = 0;
  for (int i = 0; i < 100 && !inside; ++i) {
    steps(1);
    // Counts from 1, so that 0 can mean the ball never got there. The fall of 2.75 m takes about
    // 37 steps.
    if (y(ball) < 6.25f) inside = i + 1;
  }
  ASSERT_GT(inside, 0);
  EXPECT_EQ(zoneLog.calls, std::vector<std::string>{"trigger Ball"}) << "after step " << inside;

  // A static moved every step (a walker's collider) keeps meeting what comes near it.
  GameObject& post = box("Post", {20, 0.5f, 0}, Vec3::one());
  GameObject& sensor = box("Sensor", {10, 0.5f, 0}, {2, 2, 2}, true);
  // Kinematic, because there is no ground here and the sensor would fall away from the post's
  // path.
  rb(sensor).isKinematic = true;
  sensor.getComponent<BoxCollider>()->setTrigger(true);
  auto& sensorLog = sensor.addComponent<ContactLog>();
  for (int i = 0; i < 30; ++i) {
    // The post goes from x = 20 to 5.5 in steps of 0.5. With half widths of 1 and 0.5 it overlaps
    // the sensor while its centre is between 11.5 and 8.5.
    post.transform().setLocalPosition({20 - 0.5f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  // One pair of calls for the whole passage: moving a static each step must not end and restart
  // the overlap.
  EXPECT_EQ(sensorLog.calls, (std::vector<std::string>{"trigger Post", "untrigger Post"}));
}

// A walker is a static that game code moves. A trigger without a body sees it as it sees a
// body, whichever of the two moves; a static that never moved (a building) it does not see. To
// a body, the walker is the solid static it was.
TEST_F(PhysicsTest, TriggersWithoutABodySeeStaticsThatGameCodeMoves) {
  GameObject& zone = box("Zone", {0, 1, 0}, {4, 2, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  auto& zoneLog = zone.addComponent<ContactLog>();
  GameObject& walker = box("Walker", {10, 1, 0}, {0.6f, 2, 0.6f});
  auto& walkerLog = walker.addComponent<ContactLog>();
  GameObject& patrol = box("Patrol", {-20, 1, 20}, {3, 2, 3});
  patrol.getComponent<BoxCollider>()->setTrigger(true);
  auto& patrolLog = patrol.addComponent<ContactLog>();
  box("House", {-20, 1, 10}, {2, 2, 2});
  // Lets the statics enter the simulation where they stand before any is moved, so the house
  // counts as one that never moved.
  steps(2);

  for (int i = 1; i <= 40; ++i) {  // in at x = 2.3, out at x = -2.3
    walker.transform().setLocalPosition({10 - 0.5f * static_cast<float>(i), 1, 0});
    steps(1);
    // After 15 moves the walker is at x = 2.5, still outside 2.3; the 16th brings it to 2.0,
    // inside.
    if (i == 16) {
      EXPECT_EQ(zoneLog.calls, std::vector<std::string>{"trigger Walker"}) << "in the step it came in";
    }
  }
  EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"trigger Walker", "untrigger Walker"}));
  EXPECT_EQ(walkerLog.calls, (std::vector<std::string>{"trigger Zone", "untrigger Zone"}));

  // The patrol passes the house and stops on the walker, which stands still.
  walker.transform().setLocalPosition({-20, 1, 0});
  steps(1);
  // The patrol, 1.5 m deep to each side, overlaps the house at z = 10 between 12.5 and 7.5 on its
  // way and says nothing. It meets the walker below z = 1.8, which is at its 19th move.
  for (int i = 1; i <= 20; ++i) {
    patrol.transform().setLocalPosition({-20, 1, 20 - static_cast<float>(i)});
    steps(1);
  }
  // The walker stood still here and the patrol moved, the reverse of the zone above; having been
  // moved earlier is what makes the walker visible.
  EXPECT_EQ(patrolLog.calls, std::vector<std::string>{"trigger Walker"});

  // A ball dropped on the walker lands on it.
  GameObject& ball = world->createObject("Ball");
  ball.transform().setLocalPosition({-20, 4, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  ball.addComponent<Rigidbody>();
  auto& ballLog = ball.addComponent<ContactLog>();
  steps(100);
  // The walker's top at 2 plus the radius of 0.25.
  EXPECT_NEAR(y(ball), 2.25f, 0.05f);
  // Patrol and walker both end at y = 2, so the ball reaches them nearly together; the trigger
  // call is expected first. The patrol does not hold the ball up.
  EXPECT_EQ(ballLog.calls, (std::vector<std::string>{"trigger Patrol", "enter Walker"}));
}

TEST_F(PhysicsTest, AddingAndRemovingABodyAtRunTime) {
  ground();
  GameObject& b = box("Crate", {0, 3, 0}, Vec3::one());
  steps(10);
  EXPECT_EQ(y(b), 3.0f);
  // The collider is already in the world as a static and has to change over to the new body.
  Rigidbody& body = b.addComponent<Rigidbody>();
  steps(30);
  float fallen = y(b);
  EXPECT_LT(fallen, 2.0f);
  // Removes the component and leaves the object, whose collider must become static at the height
  // reached, not at the height it was built at.
  world->destroy(body);
  steps(30);
  EXPECT_EQ(y(b), fallen) << "static again where it was";
  // Static again means solid: a body dropped on it lands on it.
  GameObject& ball = box("Ball", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, true);
  steps(150);
  // The crate's half height of 0.5 and the ball's of 0.25 on top of the crate's centre.
  EXPECT_NEAR(y(ball), fallen + 0.5f + 0.25f, 0.03f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheNearestBody) {
  ground();
  // A body whose only collider sits on a child 1 m below its origin: it rests on that collider.
  GameObject& parent = world->createObject("Cart");
  parent.transform().setLocalPosition({0, 4, 0});
  GameObject& wheel = world->createObject("Wheel", &parent);
  wheel.transform().setLocalPosition({0, -1, 0});
  wheel.addComponent<BoxCollider>().setSize({2, 0.5f, 2});
  // Added after the child's collider, which must then pass from static to this body.
  parent.addComponent<Rigidbody>();
  steps(200);
  // The wheel's underside is 1 + 0.25 m below the cart's origin, so the cart rests at 1.25 and the
  // wheel at 0.25.
  EXPECT_NEAR(y(parent), 1.25f, 0.03f);
  EXPECT_NEAR(y(wheel), 0.25f, 0.03f);
  EXPECT_EQ(wheel.getComponent<BoxCollider>()->attachedRigidbody(), parent.getComponent<Rigidbody>());
  // The ground has no Rigidbody and is not counted, and the wheel does not make a body of its own.
  EXPECT_EQ(physics.counts().bodies, 1);
}

TEST_F(PhysicsTest, RayCastsHonourLayersAndTriggers) {
  GameObject& g = ground();
  g.layer = 8;
  GameObject& crate = box("Crate", {0, 2, 0}, Vec3::one());
  crate.layer = 3;
  GameObject& mist = box("Mist", {0, 5, 0}, Vec3::one());
  mist.getComponent<BoxCollider>()->setTrigger(true);
  struct Case {
    int mask;
    engine::TriggerHits triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // The ray starts at y = 10 and the tops are at 5.5 for the mist, 2.5 for the crate and 0 for the
  // ground, which gives 4.5, 7.5 and 10.
  const Case cases[] = {
      {engine::kAllLayers, engine::TriggerHits::Ignore, "Crate", 7.5f},
      {1 << 8, engine::TriggerHits::Ignore, "Ground", 10},
      {1 << 3, engine::TriggerHits::Ignore, "Crate", 7.5f},
      {1 << 5, engine::TriggerHits::Ignore, nullptr, 0},
      {engine::kAllLayers, engine::TriggerHits::Hit, "Mist", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    bool found = physics.raycast({0, 10, 0}, {0, -1, 0}, 100, c.mask, hit, c.triggers);
    // Stops the test on a mismatch, because the checks below read the hit.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
  RaycastHit hit;
  // A reach of 7 ends at y = 3, above the crate's top at 2.5. The mist lies within reach, so this
  // also shows that triggers are ignored when nothing is said about them.
  EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 7, engine::kAllLayers, hit)) << "out of reach";
  auto all = physics.raycastAll({0, 10, 0}, {0, -1, 0}, 100, engine::kAllLayers, engine::TriggerHits::Hit);
  // Results come nearest first, and the trigger is among them because it was asked for.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject().name, "Mist");
  EXPECT_EQ(all[1].gameObject().name, "Crate");
  EXPECT_EQ(all[2].gameObject().name, "Ground");
}

// A look that changes nothing: what was added or removed since the last step reaches the
// simulation only at the next one.
TEST_F(PhysicsTest, ARayAsSteppedSeesTheWorldAsTheLastStepLeftIt) {
  ground();
  GameObject& old = box("Old", {0, 2, 0}, Vec3::one());
  steps(1);
  // Placed above Old, so it would head the list if the query took it in before a step.
  GameObject& added = box("Added", {0, 5, 0}, Vec3::one());
  auto names = [&] {
    std::vector<std::string> out;
    for (const RaycastHit& h : physics.raycastAllAsStepped({0, 10, 0}, {0, -1, 0}, 100)) out.push_back(h.gameObject().name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Old", "Ground"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Old", "Ground"})) << "asking again still settles nothing";
  world->destroy(old);
  world->frame(0);  // the destroy takes effect; no step has run
  EXPECT_EQ(names(), (std::vector<std::string>{"Ground"})) << "a removed collider is skipped at once";
  steps(1);
  // The step brings the new box in, now first along the ray.
  EXPECT_EQ(names(), (std::vector<std::string>{"Added", "Ground"}));
  (void)added;
}

TEST_F(PhysicsTest, HiddenObjectsAndDisabledCollidersLeaveTheWorld) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, bool)> setPresent;
  };
  // Two ways to take a collider out while its object still exists; both must wake the ball, and
  // both can be undone.
  const Case cases[] = {
      {"hidden object", [](GameObject& o, bool present) { o.setActive(present); }},
      {"disabled collider", [](GameObject& o, bool present) { o.getComponent<BoxCollider>()->setEnabled(present); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& shelf = box("Shelf", {0, 2, 0}, {4, 0.2f, 4});
    GameObject& ball = box("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);
    steps(100);
    float resting = y(ball);
    EXPECT_NEAR(resting, 2.1f + 0.25f, 0.03f);
    c.setPresent(shelf, false);
    RaycastHit hit;
    // The ball is in the ray's way and may be what is hit, so a hit is allowed as long as it is
    // not the shelf. The hit is read only when the cast succeeded.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 9, 1 << 0, hit, engine::TriggerHits::Ignore) &&
                 &hit.gameObject() == &shelf);
    steps(20);
    // 20 steps of free fall come to about 0.8 m.
    EXPECT_LT(y(ball), resting - 0.5f) << "nothing under it any more";
    c.setPresent(shelf, true);
    // No step has run since the shelf came back: an ordinary ray sees it at once, unlike the cast
    // that looks at the world as stepped. The ray is 1.5 m off centre to miss the ball.
    ASSERT_TRUE(physics.raycast({1.5f, 10, 1.5f}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(&hit.gameObject(), &shelf);
    world->destroy(shelf);
    world->destroy(ball);
  }
}

TEST_F(PhysicsTest, GameCodeMovingObjectsIsPushedBeforeTheStep) {
  GameObject& shelf = box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  GameObject& ball = box("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);
  steps(200);
  // A sleeping ball is the hard case, since it would hang in the air if the move did not wake it.
  ASSERT_TRUE(rb(ball).isSleeping());
  // Moving a static away wakes what rested on it.
  shelf.transform().setLocalPosition({50, 2, 0});
  steps(20);
  EXPECT_LT(y(ball), 2.0f);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({50, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit));
  EXPECT_EQ(&hit.gameObject(), &shelf);
  // A dynamic body put somewhere by game code carries on from there.
  ball.transform().setLocalPosition({-20, 30, 0});
  steps(1);
  // The transform written by game code must win over the pose the simulation held.
  EXPECT_NEAR(ball.transform().position().x, -20, 1e-4f);
  // The ball keeps its speed of about 4 m/s, which is some 0.08 m in one step, within the
  // tolerance.
  EXPECT_NEAR(y(ball), 30, 0.2f);
}

TEST_F(PhysicsTest, MeshCollidersAndTheirBadInput) {
  GameObject& floor = world->createObject("Floor");
  auto& mesh = floor.addComponent<engine::MeshCollider>();
  ASSERT_TRUE(mesh.setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
  // Set after the mesh, so the scale has to reach a shape that was already given. The box stands
  // at 15, beyond the unscaled edge at 10.
  floor.transform().setLocalScale({2, 1, 2});
  GameObject& b = box("Box", {15, 3, 15}, Vec3::one(), true);
  steps(150);
  EXPECT_NEAR(y(b), 0.5f, 0.03f) << "scaled: the mesh reaches 20 m out";

  EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
  EXPECT_TRUE(world->log().contains("physics: mesh collider on 'Floor': index 2 (2) is outside the 2 vertices"));
  // Two indices do not make a triangle, so this is refused even though both are in range.
  EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
  RaycastHit hit;
  // The refused mesh also replaces the good one: the old floor must not stay behind.
  EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit)) << "a bad mesh is empty";
}

TEST_F(PhysicsTest, SpawnedCopiesGetTheirOwnBodies) {
  ground();
  GameObject& original = box("Crate", {0, 5, 0}, Vec3::one(), true);
  // Copied before any step has run, so neither crate has been simulated yet.
  GameObject& copy = world->instantiate(original, Vec3{3, 8, 0}, Quat::identity());
  steps(200);
  EXPECT_NEAR(y(original), 0.5f, 0.03f);
  EXPECT_NEAR(y(copy), 0.5f, 0.03f);
  EXPECT_NEAR(copy.transform().position().x, 3, 0.01f);
  // Two bodies, not one shared by both crates.
  EXPECT_EQ(physics.counts().bodies, 2);
}

// A pile of mixed bodies falling onto props, with the final poses as raw bits.
std::vector<uint32_t> tumble() {
  // Each call builds its own world with the same arguments, so the random draws below repeat.
  auto world = testing_support::makeWorld({}, 7);
  auto& physics = world->addSystem(std::make_unique<PhysicsWorld>());
  GameObject& g = world->createObject("Ground");
  g.transform().setLocalPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>().setSize({30, 1, 30});
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 40; ++i) {
    GameObject& o = world->createObject("b" + std::to_string(i));
    auto& random = world->random();
    // Starting heights grow by 0.6 m, from 1 to 24.4, so the bodies land one after another on a
    // growing pile.
    o.transform().setLocalPosition({random.range(-3.0f, 3.0f), 1 + i * 0.6f, random.range(-3.0f, 3.0f)});
    o.transform().setLocalRotation(Quat::euler(random.range(0.0f, 90.0f), random.range(0.0f, 90.0f), 0));
    if (i % 2) o.addComponent<SphereCollider>().setRadius(0.4f);
    else o.addComponent<BoxCollider>().setSize({0.8f, 0.5f, 1.2f});
    // Masses of 1, 2 and 3 in turn.
    o.addComponent<Rigidbody>().mass = 1 + i % 3;
    o.addComponent<ContactLog>();
    bodies.push_back(&o);
  }
  testing_support::run(*world, 300, kStep);
  std::vector<uint32_t> bits;
  auto add = [&](float f) {
    uint32_t u;
    // Copies the bits because comparing floats would take 0.0 and -0.0 for equal.
    std::memcpy(&u, &f, 4);
    bits.push_back(u);
  };
  for (GameObject* o : bodies) {
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    // Seven numbers for the pose and one for the calls make 8 per body; with the pair count at the
    // end that is 40 * 8 + 1 = 321 values.
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) add(f);
    bits.push_back(static_cast<uint32_t>(o->getComponent<ContactLog>()->calls.size()));
  }
  bits.push_back(static_cast<uint32_t>(physics.counts().touchingPairs));
  return bits;
}

// Compares two runs within one process and holds no stored values. A result that hung on addresses
// or on state left by the first run could show up here.
TEST(PhysicsDeterminism, IdenticalRunsGiveBitIdenticalResults) {
  std::vector<uint32_t> first = tumble();
  EXPECT_EQ(first, tumble());
}

TEST_F(PhysicsTest, ShortRaysFindTheTopOfALargeGroundExactly) {
  // A ground probe is 10 cm long; the ground under it may be hundreds of metres across.
  for (float size : {10.0f, 120.0f, 400.0f}) {
    auto fresh = testing_support::makeWorld();
    // In this test world names the physics of the fresh world and hides the fixture's member of
    // the same name.
    auto& world = fresh->addSystem(std::make_unique<PhysicsWorld>());
    GameObject& g = fresh->createObject("Ground");
    g.transform().setLocalPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({size, 1, size});
    testing_support::run(*fresh, 1, kStep);
    for (float x = -4; x <= 4; x += 0.37f)
      for (float z = -4; z <= 4; z += 0.41f) {
        RaycastHit hit;
        // The ray runs from y = 0.07 to -0.03, so the surface at 0 is inside its reach by just 3
        // cm.
        ASSERT_TRUE(world.raycast({x, 0.07f, z}, {0, -1, 0}, 0.1f, engine::kAllLayers, hit))
            << size << " at " << x << ", " << z;
        EXPECT_NEAR(hit.point.y, 0, 1e-4f) << size;
      }
  }
}

TEST(PhysicsScenes, UnloadingASceneClearsItsBodies) {
  auto scene = [](World& w) {
    GameObject& g = w.createObject("Ground");
    g.transform().setLocalPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({10, 1, 10});
    g.addComponent<ContactLog>();
    GameObject& b = w.createObject("Box");
    b.transform().setLocalPosition({0, 0.4f, 0});  // already touching: a contact in the first step
    b.addComponent<BoxCollider>();
    b.addComponent<Rigidbody>();
  };
  // Both scenes come from the same function, so anything carried over from the first would show up
  // as doubled counts or a missing enter.
  auto world = testing_support::makeWorld({{"One", scene}, {"Two", scene}});
  auto& physics = world->addSystem(std::make_unique<PhysicsWorld>());
  world->loadScene(0);
  testing_support::run(*world, 3, kStep);
  EXPECT_EQ(physics.counts().touchingPairs, 1);
  world->loadScene(1);
  // Read right after loading, without a step: the first scene's body and static are gone and the
  // second's are in.
  EXPECT_EQ(physics.counts().bodies, 1);
  EXPECT_EQ(physics.counts().staticColliders, 1);
  testing_support::run(*world, 3, kStep);
  auto* log = world->find("Ground")->getComponent<ContactLog>();
  // The new ground must get its own enter. Had the old touching pair survived the load, the
  // contact could pass for one already reported.
  EXPECT_EQ(log->calls, std::vector<std::string>{"enter Box"});
  EXPECT_EQ(physics.counts().touchingPairs, 1);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, BodiesMadeInBulkJoinAFewAStepInTheOrderTheyCame) {
  ground();
  // Three more than one step takes in: the first of these joins in the second step, the next is
  // destroyed while waiting, and the last carries a force.
  constexpr int kBulk = PhysicsWorld::kJoinsPerStep + 3;
  std::vector<GameObject*> crates;
  for (int i = 0; i < kBulk; ++i)
    crates.push_back(&box("Crate", {static_cast<float>(i % 20) * 1.5f - 15, 3, static_cast<float>(i / 20) * 1.5f - 15},
                          {0.5f, 0.5f, 0.5f}));
  GameObject& plain = box("Plain", {18, 3, 18}, {0.5f, 0.5f, 0.5f});
  steps(1);
  // The crates already stand in the world as statics; marked this way, their bodies wait for a
  // turn.
  for (GameObject* c : crates) c->addComponent<Rigidbody>().joinInTurn = true;
  plain.addComponent<Rigidbody>();
  rb(*crates.back()).addForce({0, 1000, 0});  // kept until it joins
  Rigidbody& leaving = rb(*crates[kBulk - 2]);

  steps(1);
  // One full share of crates plus the plain box.
  EXPECT_EQ(physics.counts().bodies, PhysicsWorld::kJoinsPerStep + 1) << "a body not marked never waits";
  EXPECT_LT(y(*crates.front()), 3.0f);
  EXPECT_LT(y(plain), 3.0f);
  for (int i = PhysicsWorld::kJoinsPerStep; i < kBulk; ++i) EXPECT_EQ(y(*crates[i]), 3.0f) << "still where it stood";
  world->destroy(leaving);  // gone before its turn: its collider just stays static

  steps(1);
  // The share of the first step, two of the three left over, and the plain box: again the share
  // plus 3, which equals kBulk.
  EXPECT_EQ(physics.counts().bodies, kBulk);
  EXPECT_LT(y(*crates[PhysicsWorld::kJoinsPerStep]), 3.0f);
  EXPECT_GT(rb(*crates.back()).velocity().y, 5.0f) << "the push given before it joined";
  steps(100);
  // Still exactly at its height after 100 steps, as its body never joined.
  EXPECT_EQ(y(*crates[kBulk - 2]), 3.0f);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(crates[kBulk - 2]->transform().position() + Vec3{0, 5, 0}, {0, -1, 0}, 10,
                              engine::kAllLayers, hit));
  EXPECT_EQ(&hit.gameObject(), crates[kBulk - 2]);
  // The crate is still found by rays, but as a static without a body.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, AMovedStaticFollowsAfterItsColliderCameBackOrGotACompanion) {
  // A moved object finds its static colliders through a list kept per object; these changes
  // leave that list with more than one entry, or with one that is no longer current.
  const std::pair<const char*, std::function<void(GameObject&)>> changes[] = {
      {"collider disabled and enabled again",
       [](GameObject& o) {
         o.getComponent<BoxCollider>()->setEnabled(false);
         o.getComponent<BoxCollider>()->setEnabled(true);
       }},
      {"a second collider added", [](GameObject& o) { o.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f}); }},
      {"the collider destroyed and another added",
       [](GameObject& o) {
         o.world().destroy(*o.getComponent<BoxCollider>());
         o.addComponent<BoxCollider>().setSize({2, 0.2f, 2});
       }},
  };
  float x = 0;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Shelves of earlier cases are left standing, so each case works 30 m further along.
    x += 30;
    GameObject& shelf = box("Shelf", {x, 2, 0}, {2, 0.2f, 2});
    steps(2);
    change(shelf);
    // Lets the change settle before the move, so that the move has to work with the altered list.
    steps(1);
    shelf.transform().setLocalPosition({x, 2, 40});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({x, 10, 40}, {0, -1, 0}, 20, engine::kAllLayers, hit));
    EXPECT_EQ(&hit.gameObject(), &shelf);
    // Nothing of the shelf may stay at the old place, whichever of its colliders it was.
    EXPECT_FALSE(physics.raycast({x, 10, 0}, {0, -1, 0}, 20, engine::kAllLayers, hit) && &hit.gameObject() == &shelf);
  }
}

}  // namespace
