/*
 * Sets off one shockwave at the origin among weightless boxes and reads the velocities it leaves
 * on them. The push weakens with distance and has an upward part; a box out of reach, one tagged
 * as the player and a kinematic one must all stay at rest. Further frames then show that the push
 * is not repeated.
 */
#include "animal/Shockwave.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class ShockwaveTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  // Needs the world built first: members are initialised in the order they are declared, so this
  // must stay below it.
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());

  GameObject& crate(const std::string& name, Vec3 at, bool kinematic = false, const char* tag = "Untagged") {
    GameObject& o = world->createObject(name);
    o.tag = tag;
    o.transform().setLocalPosition(at);
    o.addComponent<engine::BoxCollider>();
    auto& body = o.addComponent<engine::Rigidbody>();
    body.mass = 10;
    // Without gravity the wave is the only source of velocity, which lets untouched boxes be
    // compared with exactly zero.
    body.useGravity = false;
    body.isKinematic = kinematic;
    return o;
  }
  static Vec3 velocity(GameObject& o) { return o.getComponent<engine::Rigidbody>()->velocity(); }
};

TEST_F(ShockwaveTest, ThrowsLooseBodiesAwayAndUpHarderNearTheCentre) {
  GameObject& near = crate("Near", {2, 0, 0});
  GameObject& far = crate("Far", {0, 0, -6});
  GameObject& outside = crate("Outside", {9, 0, 0});
  GameObject& player = crate("Player", {0, 0, 2}, false, "Player");
  GameObject& wall = crate("Wall", {-2, 0, 0}, true);
  auto& wave = world->createObject("Punch").addComponent<Shockwave>();
  testing_support::run(*world, 2, 0.02f);

  // 60 N s x (1 - 2/8) on 10 kg along (1, 0.5, 0).
  EXPECT_NEAR(velocity(near).x, 4.5f, 1e-3f);
  EXPECT_NEAR(velocity(near).y, 2.25f, 1e-3f);
  // At 6 m the push is 60 x (1 - 6/8) = 15 N s, which gives 10 kg a speed of 1.5 m/s towards -z.
  EXPECT_NEAR(velocity(far).z, -1.5f, 1e-3f);
  EXPECT_LT(velocity(far).length(), velocity(near).length());
  for (GameObject* still : {&outside, &player, &wall}) EXPECT_EQ(velocity(*still), Vec3{}) << still->name;

  // Once only: later frames push nothing more.
  Vec3 after = velocity(near);
  testing_support::run(*world, 5, 0.02f);
  EXPECT_NEAR(velocity(near).x, after.x, 1e-4f);
  EXPECT_TRUE(wave.started());
}

}  // namespace
