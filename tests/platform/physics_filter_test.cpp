/*
 * Checks which colliders may meet, and that the physics world notices what game code changes or
 * moves. The tests build small scenes with the fixture's helpers, let bodies fall or glide, and
 * read the outcome from heights, ray casts and the call list of a ContactLog. Tests that build a
 * scene per case reuse one world: they destroy their objects and run a step before the next case.
 * The layer matrix belongs to that shared physics world, not to the objects, so tests that alter
 * it reset it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::SphereCollider;
using engine::Vec3;

namespace {

using physics_testing::ContactLog;
using physics_testing::PhysicsTest;

TEST_F(PhysicsTest, LayerPairsDecideWhatCollidesAndTriggers) {
  struct Case {
    const char* name;
    int ball, floor;      // layers
    int forbidA, forbidB;  // a pair set not to collide; -1: none
    bool meets;
  };
  const Case cases[] = {
      {"by default everything meets", 3, 8, -1, -1, true},
      {"a forbidden pair passes through", 3, 8, 3, 8, false},
      {"the matrix is symmetric", 3, 8, 8, 3, false},
      {"another pair forbidden changes nothing", 3, 8, 3, 9, true},
      {"a layer may pass through itself", 5, 5, 5, 5, false},
      {"layer 31 is a layer like another", 31, 0, 0, 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The matrix outlives a case: without the reset, a pair forbidden earlier would still be off
    // in the next one.
    physics.resetLayerCollisions();
    if (c.forbidA >= 0) {
      ASSERT_TRUE(physics.setLayerCollision(c.forbidA, c.forbidB, false));
    }
    EXPECT_EQ(physics.layerCollision(c.ball, c.floor), c.meets);
    GameObject& floor = box("Floor", {0, 0, 0}, {4, 0.2f, 4});
    floor.layer = c.floor;
    // The zone spans y 1.5 to 2.5, in the ball's way. It shares the floor's layer, so one
    // forbidden pair must silence the trigger as well as the solid contact.
    GameObject& zone = box("Zone", {0, 2, 0}, {4, 1, 4});
    zone.layer = c.floor;
    zone.getComponent<BoxCollider>()->setTrigger(true);
    GameObject& ball = box("Ball", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, true);
    ball.layer = c.ball;
    auto& log = ball.addComponent<ContactLog>();
    steps(100);
    if (c.meets) {
      // The floor's top at 0.1 plus the ball's half height of 0.25 puts its centre at 0.35.
      EXPECT_NEAR(y(ball), 0.1f + 0.25f, 0.03f);
      // The ball is clear of the zone once its centre is below 1.25, well before it lands at 0.35,
      // so the untrigger comes before the floor.
      EXPECT_EQ(log.calls, (std::vector<std::string>{"trigger Zone", "untrigger Zone", "enter Floor"}));
    } else {
      EXPECT_LT(y(ball), -1.0f);
      EXPECT_TRUE(log.calls.empty());
    }
    world->destroy(floor);
    world->destroy(zone);
    world->destroy(ball);
    steps(1);
  }
  // Layers run from 0 to 31; a number on either side of that range is refused with false.
  EXPECT_FALSE(physics.setLayerCollision(32, 0, false));
  EXPECT_FALSE(physics.setLayerCollision(-1, 0, false));
}

TEST_F(PhysicsTest, LayerChangesHoldForWhatIsAlreadyResting) {
  // A sleeping ball on a shelf falls through once the shelf and it may no longer meet,
  // whichever side of the filter changed.
  struct Case {
    const char* name;
    std::function<void(PhysicsWorld&, GameObject& shelf, GameObject& ball)> change;
  };
  const Case cases[] = {
      {"the matrix", [](PhysicsWorld& p, GameObject&, GameObject&) { p.setLayerCollision(0, 2, false); }},
      {"the ball's layer",
       [](PhysicsWorld& p, GameObject&, GameObject& ball) {
         // Neither object is on layer 4 yet, so this alone changes nothing; the layer written next
         // is what ends the contact.
         p.setLayerCollision(0, 4, false);
         ball.layer = 4;
       }},
      {"the shelf's layer",
       [](PhysicsWorld& p, GameObject& shelf, GameObject&) {
         p.setLayerCollision(2, 4, false);
         shelf.layer = 4;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    physics.resetLayerCollisions();
    // The shelf keeps the default layer 0, which the pairs forbidden in the first two cases rely
    // on.
    GameObject& shelf = box("Shelf", {0, 2, 0}, {4, 0.2f, 4});
    GameObject& ball = box("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);
    ball.layer = 2;
    auto& log = ball.addComponent<ContactLog>();
    steps(200);
    // The ball must be asleep for the case to mean anything: the change has to wake it, not just
    // be seen by a body that is still moving.
    ASSERT_TRUE(rb(ball).isSleeping());
    c.change(physics, shelf, ball);
    steps(30);
    // It rested at 2.1 + 0.25 = 2.35; 30 steps of free fall are about 1.8 m, which takes it to
    // roughly 0.5.
    EXPECT_LT(y(ball), 1.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter Shelf", "exit Shelf"}));
    world->destroy(shelf);
    world->destroy(ball);
    steps(1);
  }
}

TEST_F(PhysicsTest, EachColliderOfABodyIsFilteredByItsOwnLayer) {
  // Feet 1 m below a belly: the feet carry the cart unless their layer passes through the ground.
  for (bool feetMeetGround : {true, false}) {
    SCOPED_TRACE(feetMeetGround);
    physics.resetLayerCollisions();
    physics.setLayerCollision(1, 0, feetMeetGround);
    GameObject& g = ground();
    GameObject& cart = world->createObject("Cart");
    cart.transform().setLocalPosition({0, 3, 0});
    GameObject& feet = world->createObject("Feet", &cart);
    feet.layer = 1;
    feet.transform().setLocalPosition({0, -1, 0});
    feet.addComponent<BoxCollider>().setSize({1, 0.5f, 1});
    GameObject& belly = world->createObject("Belly", &cart);
    belly.layer = 2;
    belly.addComponent<BoxCollider>().setSize({2, 0.5f, 2});
    cart.addComponent<engine::Rigidbody>();
    steps(200);
    // The feet reach 1 + 0.25 m below the cart's origin, so they hold it at 1.25. If they pass
    // through, the belly, 0.25 m deep below the origin, lands instead.
    EXPECT_NEAR(y(cart), feetMeetGround ? 1.25f : 0.25f, 0.03f);
    world->destroy(g);
    world->destroy(cart);
    steps(1);
  }
}

TEST_F(PhysicsTest, TriggersReportInTheStepThatBringsABodyIn) {
  // Bodies glide at 5 m/s (0.1 m a step) towards x = 0; the first step that ends with the shapes
  // overlapping reports the trigger, not the step after it.
  struct Case {
    const char* name;
    bool triggerOnBody;  // else the static is the trigger
  };
  for (const Case& c : {Case{"a body entering a static trigger", false}, Case{"a trigger on a body", true}}) {
    SCOPED_TRACE(c.name);
    GameObject& wall = box("Wall", {1, 0, 0}, {2, 2, 2});  // faces x = 0
    wall.getComponent<BoxCollider>()->setTrigger(!c.triggerOnBody);
    GameObject& runner = world->createObject("Runner");
    // The leading edge starts at -0.55, so after five steps it is at -0.05 and after six at 0.05.
    // It never ends a step right on the face, where rounding would decide.
    runner.transform().setLocalPosition({-1.05f, 0, 0});
    auto& sphere = runner.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setTrigger(c.triggerOnBody);
    auto& body = runner.addComponent<engine::Rigidbody>();
    // Without gravity and drag the speed stays at 5 m/s, so the distance per step is constant.
    body.useGravity = false;
    body.drag = 0;
    auto& log = wall.addComponent<ContactLog>();
    steps(1);
    body.setVelocity({5, 0, 0});
    int reported = -1, overlapping = -1;
    for (int i = 0; i < 20 && reported < 0; ++i) {
      steps(1);
      // Overlap is worked out from the transform, independently of the trigger. A report that came
      // too early would end the loop with overlapping still -1 and fail the assertion below; a
      // late one would give unequal numbers.
      if (overlapping < 0 && runner.transform().position().x + 0.5f > 0) overlapping = i;
      if (!log.calls.empty()) reported = i;
    }
    ASSERT_GE(overlapping, 0);
    EXPECT_EQ(reported, overlapping);
    EXPECT_EQ(log.calls, std::vector<std::string>{"trigger Runner"});
    world->destroy(wall);
    world->destroy(runner);
    steps(1);
  }
}

TEST_F(PhysicsTest, MovingAParentMovesTheStaticCollidersUnderIt) {
  // A gate: two static posts under one parent that game code slides and turns.
  GameObject& gate = world->createObject("Gate");
  for (float x : {-2.0f, 2.0f}) {
    GameObject& post = world->createObject("Post", &gate);
    post.transform().setLocalPosition({x, 1, 0});
    post.addComponent<BoxCollider>().setSize({0.5f, 2, 0.5f});
  }
  // The posts must be in the simulation at their first place, or the moves below would not test
  // moving them.
  steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.raycast({2, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
  const Vec3 firstPlace = hit.point;
  struct Move {
    Vec3 position;
    float turn;  // degrees about Y
    Vec3 postA, postB;  // where the posts' centres end up
  };
  // With the 90 degree turn a post at local x = -2 ends at z = +2 from the gate, so 5 + 2 = 7, and
  // the one at x = 2 ends at 5 - 2 = 3.
  const Move moves[] = {
      {{10, 0, 0}, 0, {8, 1, 0}, {12, 1, 0}},
      {{10, 0, 5}, 90, {10, 1, 7}, {10, 1, 3}},
      {{0, 3, 0}, 0, {-2, 4, 0}, {2, 4, 0}},
  };
  for (const Move& m : moves) {
    gate.transform().setLocalPosition(m.position);
    gate.transform().setLocalRotation(engine::Quat::euler(0, m.turn, 0));
    steps(1);
    for (Vec3 post : {m.postA, m.postB}) {
      SCOPED_TRACE(testing::Message() << post.x << ", " << post.z);
      ASSERT_TRUE(physics.raycast(post + Vec3{0, 5, 0}, {0, -1, 0}, 10, engine::kAllLayers, hit));
      // A post is 2 m high, so its top is 1 m above its centre.
      EXPECT_NEAR(hit.point.y, post.y + 1, 1e-3f);
    }
  }
  // The ray covers y 3 down to 1, where a post used to reach up to 2. After the last move the
  // posts span y 3 to 5.
  EXPECT_FALSE(physics.raycast(firstPlace + Vec3{0, 1, 0}, {0, -1, 0}, 2, engine::kAllLayers, hit))
      << "nothing is left where the posts first stood";
  // A body dropped on a post that moved lands on it where it is now.
  GameObject& ball = box("Ball", {2, 8, 0}, {0.5f, 0.5f, 0.5f}, true);
  steps(150);
  // The raised post's top at 5 plus the ball's half height of 0.25.
  EXPECT_NEAR(y(ball), 5.25f, 0.03f);
}

}  // namespace
