/*
 * Checks that timing the bare physics and crowd work does not disturb the live world. Each test
 * sets up a scene that is still in motion, takes a measurement, looks at how many objects or
 * agents were copied, and then lets the world run on to its natural end. Crates that land and
 * walkers that arrive show that the originals still work after the copies were stepped.
 */
#include "platform/core/bare_floor.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "support/test_world.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class BareFloorTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::Navigation& nav = world->addSystem(std::make_unique<engine::Navigation>());

  GameObject& box(Vec3 at, Vec3 size) {
    GameObject& o = world->createObject("Box");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  // A box 1 high centred at -0.5 puts the walking surface at y = 0, so a crate of size 1 rests
  // with its centre at 0.5.
  void ground() { box({0, -0.5f, 0}, {40, 1, 40}).addComponent<engine::NavSurface>(); }
};

TEST_F(BareFloorTest, MeasuringPhysicsCopiesEveryObjectAndLeavesTheWorldAsItWas) {
  ground();
  std::vector<engine::Rigidbody*> crates;
  for (int i = 0; i < 4; ++i) crates.push_back(&box({i * 2.0f, 3, 0}, {1, 1, 1}).addComponent<engine::Rigidbody>());
  // Ten frames leave the crates in mid-air, so if measuring stepped the live bodies, their
  // positions would differ from those saved below.
  testing_support::run(*world, 10, kDt);
  std::vector<Vec3> before;
  for (auto* c : crates) before.push_back(c->transform().position());

  EXPECT_GE(engine::bare::physicsSteps(physics, 2), 0.0);
  // Four crates and the ground, so bodies that do not move are copied too.
  EXPECT_EQ(engine::bare::lastCounts().objects, 5);
  for (size_t i = 0; i < crates.size(); ++i) EXPECT_EQ(crates[i]->transform().position(), before[i]);

  // The live world still owns its shapes: the crates land on the ground.
  testing_support::runSeconds(*world, 3, kDt);
  for (auto* c : crates) EXPECT_NEAR(c->transform().position().y, 0.5f, 0.05f);
  // With no steps to time the result is exactly 0.
  EXPECT_EQ(engine::bare::physicsSteps(physics, 0), 0.0);
}

TEST_F(BareFloorTest, MeasuringTheCrowdCopiesTheWalkingAgentsWhoStillArrive) {
  EXPECT_EQ(engine::bare::crowdUpdate(nav, kDt), 0.0);  // no navmesh yet
  EXPECT_EQ(engine::bare::lastCounts().agents, 0);
  ground();
  ASSERT_TRUE(nav.bake(*world));
  std::vector<engine::NavAgent*> walkers;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = world->createObject("Walker");
    o.transform().setPosition({-15, 0, i * 8.0f - 8});
    walkers.push_back(&o.addComponent<engine::NavAgent>());
  }
  testing_support::run(*world, 1, kDt);
  for (auto* w : walkers) ASSERT_TRUE(w->setDestination({15, 0, w->transform().position().z}));
  // Half a second into a 30 m walk, so all three agents are still under way when the crowd is
  // measured.
  testing_support::run(*world, 30, kDt);

  EXPECT_GE(engine::bare::crowdUpdate(nav, kDt), 0.0);
  EXPECT_EQ(engine::bare::lastCounts().agents, 3);
  testing_support::runSeconds(*world, 20, kDt);
  for (auto* w : walkers) EXPECT_TRUE(w->hasArrived());
}

}  // namespace
