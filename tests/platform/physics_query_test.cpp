/*
 * Checks overlap queries and sphere casts against one fixed scene that SetUp builds for each test.
 * Tables of cases vary the shape, the layer mask and the treatment of triggers, and compare the
 * names or the hit that come back. A last test moves a trigger on a body and queries both its new
 * and its old place, with no step in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Quat;
using engine::RaycastHit;
using engine::TriggerHits;
using engine::Vec3;

namespace {

using physics_testing::PhysicsTest;

// Ground (layer 8, top at y = 0), a crate (layer 3, y 0.5 to 1.5), a trigger mist (layer 0) at
// x = 3, and a kinematic cart at x = -4 made of two boxes on layers 1 (Left) and 2 (Right).
class PhysicsQueryTest : public PhysicsTest {
 protected:
  // The base class has made the world by the time this initialiser runs.
  GameObject& cart = world->createObject("Cart");

  void SetUp() override {
    ground().layer = 8;
    box("Crate", {0, 1, 0}, Vec3::one()).layer = 3;
    box("Mist", {3, 1, 0}, Vec3::one()).getComponent<BoxCollider>()->setTrigger(true);
    cart.transform().setLocalPosition({-4, 1, 0});
    // The parts span x -4.75 to -4.25 and -3.75 to -3.25, which leaves a gap of 0.5 m between
    // them.
    for (auto [name, x, layer] : {std::tuple{"Left", -0.5f, 1}, std::tuple{"Right", 0.5f, 2}}) {
      GameObject& part = world->createObject(name, &cart);
      part.layer = layer;
      part.transform().setLocalPosition({x, 0, 0});
      part.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    }
    // Kinematic, so gravity does not pull the cart from y = 1 and the expected distances hold.
    cart.addComponent<engine::Rigidbody>().isKinematic = true;
    steps(1);
  }

  // Keeps the order of the query's result, so the comparisons check order as well as content.
  static std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name);
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(PhysicsQueryTest, OverlapsFindEachColliderOnTheAskedLayers) {
  struct Case {
    const char* name;
    bool isBox;
    Vec3 center;
    Vec3 size;  // radius in x for a sphere, half extents for a box
    Quat rotation;
    int mask;
    TriggerHits triggers;
    Names expected;
  };
  const int all = engine::kAllLayers;
  const Quat none = Quat::identity(), upright = Quat::euler(0, 0, 90);
  // Where two names are expected, they stand in the order SetUp made the objects. The sphere
  // across two colliders spans y -0.05 to 0.55 and so reaches the ground at 0 and the crate at
  // 0.5. The thin box at 2.2 reaches down to 2.1 when flat, but to 1.2 when upright, below the
  // crate's top at 1.5.
  const Case cases[] = {
      {"inside the crate", false, {0, 1, 0}, {0.1f, 0, 0}, none, all, TriggerHits::Ignore, {"Crate"}},
      {"across two colliders", false, {0, 0.25f, 0}, {0.3f, 0, 0}, none, all, TriggerHits::Ignore, {"Ground", "Crate"}},
      {"one layer of the two", false, {0, 0.25f, 0}, {0.3f, 0, 0}, none, 1 << 3, TriggerHits::Ignore, {"Crate"}},
      {"in the air", false, {0, 3, 0}, {0.5f, 0, 0}, none, all, TriggerHits::Ignore, {}},
      {"triggers ignored", false, {3, 1, 0}, {0.3f, 0, 0}, none, all, TriggerHits::Ignore, {}},
      {"triggers asked for", false, {3, 1, 0}, {0.3f, 0, 0}, none, all, TriggerHits::Hit, {"Mist"}},
      {"both parts of a body", false, {-4, 1, 0}, {0.3f, 0, 0}, none, all, TriggerHits::Ignore, {"Left", "Right"}},
      {"one part of a body by its layer", false, {-4, 1, 0}, {0.3f, 0, 0}, none, 1 << 2, TriggerHits::Ignore, {"Right"}},
      {"a flat box above the crate", true, {0, 2.2f, 0}, {1, 0.1f, 0.1f}, none, all, TriggerHits::Ignore, {}},
      {"the same box upright", true, {0, 2.2f, 0}, {1, 0.1f, 0.1f}, upright, all, TriggerHits::Ignore, {"Crate"}},
      {"a long box through crate and mist", true, {1.5f, 1, 0}, {2, 0.2f, 0.2f}, none, all, TriggerHits::Hit,
       {"Crate", "Mist"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = c.isBox ? physics.overlapBox(c.center, c.size, c.rotation, c.mask, c.triggers)
                         : physics.overlapSphere(c.center, c.size.x, c.mask, c.triggers);
    EXPECT_EQ(names(found), c.expected);
  }
}

TEST_F(PhysicsQueryTest, SphereCastsStopAtTheFirstColliderOnTheAskedLayers) {
  struct Case {
    const char* name;
    Vec3 origin;
    int mask;
    TriggerHits triggers;
    const char* expected;  // nullptr: no hit
    float distance;        // how far the centre of the 0.25 m sphere got
    bool onFace = true;    // met a top face, so the normal points up
  };
  const int all = engine::kAllLayers;
  // The distance is that of the centre, so the radius comes off: from 5 to the crate's top at 1.5
  // it is 3.5 - 0.25 = 3.25. At the edge the 0.25 radius and 0.04 margin make 0.29 around a corner
  // at (0.46, 1.46); 0.14 to the side leaves 0.254 of height, so the centre stops at 1.714 after
  // 3.286. From y = 12 the crate would need 10.25, past the reach of 10.
  const Case cases[] = {
      {"onto the crate", {0, 5, 0}, all, TriggerHits::Ignore, "Crate", 3.25f},
      {"past the crate by its layer", {0, 5, 0}, 1 << 8, TriggerHits::Ignore, "Ground", 4.75f},
      // The crate's edge, rounded by Bullet's 4 cm margin, a ray from there would miss.
      {"a sphere is wider than a ray", {0.6f, 5, 0}, all, TriggerHits::Ignore, "Crate", 3.286f, false},
      {"through the mist", {3, 5, 0}, all, TriggerHits::Ignore, "Ground", 4.75f},
      {"into the mist", {3, 5, 0}, all, TriggerHits::Hit, "Mist", 3.25f},
      {"past one part of a body", {-3.5f, 5, 0}, 1 << 1 | 1 << 8, TriggerHits::Ignore, "Ground", 4.75f},
      {"onto that part", {-3.5f, 5, 0}, 1 << 2, TriggerHits::Ignore, "Right", 3.5f},
      {"nothing on the layers", {0, 5, 0}, 1 << 5, TriggerHits::Ignore, nullptr, 0},
      {"out of reach", {0, 12, 0}, all, TriggerHits::Ignore, nullptr, 0},
      {"from inside the crate", {0, 1, 0}, all, TriggerHits::Ignore, "Crate", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = physics.sphereCast(c.origin, 0.25f, {0, -1, 0}, 10, c.mask, hit, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    // Past this point c.expected is not null, which the string comparisons below need.
    if (!found) continue;
    EXPECT_EQ(hit.gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    if (c.onFace) {
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
    // Right is the one expected name that belongs to a body; the others are static and report
    // none.
    EXPECT_EQ(hit.rigidbody, std::string(c.expected) == "Right" ? cart.getComponent<engine::Rigidbody>() : nullptr);
  }
}

TEST_F(PhysicsQueryTest, QueriesFindATriggerWhereItsBodyEndedTheStep) {
  GameObject& runner = world->createObject("Runner");
  runner.transform().setLocalPosition({0, 6, 0});
  auto& body = runner.addComponent<engine::Rigidbody>();
  body.useGravity = false;
  GameObject& sensor = world->createObject("Sensor", &runner);
  sensor.addComponent<engine::SphereCollider>().setTrigger(true);
  // The body joins the simulation at rest before it gets its speed.
  steps(1);
  body.setVelocity({10, 0, 0});
  steps(10);  // 2 m along
  const Vec3 at = runner.transform().position();
  ASSERT_NEAR(at.x, 2, 1e-3f);
  EXPECT_EQ(names(physics.overlapSphere(at, 0.1f, engine::kAllLayers, TriggerHits::Hit)), Names{"Sensor"});
  // The sensor is 2 m away by now, so a hit here would come from a stale position.
  EXPECT_TRUE(physics.overlapSphere({0, 6, 0}, 0.1f, engine::kAllLayers, TriggerHits::Hit).empty());
}

}  // namespace
