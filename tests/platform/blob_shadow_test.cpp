// The blob shadow: a disc on the ground under its object, only where the quality draws no shadows.

#include "platform/graphics/blob_shadow.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/device.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "support/test_world.h"

namespace {

using engine::Vec3;

// Members are built in the order they are declared, and each one after world uses it, so world has
// to stay first.
struct BlobRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::Device& device = world->addSystem(std::make_unique<engine::Device>(*world, engine::DeviceSettings{}));
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::GameObject& animal = world->createObject("Animal");
  engine::GameObject& disc = world->createObject("BlobShadow", &animal);
  engine::MeshRenderer& mesh = disc.addComponent<engine::MeshRenderer>();

  BlobRig() {
    engine::GameObject& ground = world->createObject("Ground");
    ground.transform().setPosition({0, 2, 0});  // a raised floor: the disc lies on it, not at 0
    auto& floor = ground.addComponent<engine::BoxCollider>();
    floor.setSize({50, 1, 50});
    // Centred 0.5 below the object with a height of 1, the box has its top exactly at the object's
    // y of 2, where the animal stands.
    floor.setCenter({0, -0.5f, 0});
    auto& body = animal.addComponent<engine::CapsuleCollider>();  // its own collider is not the ground
    body.setCenter({0, 1, 0});
    animal.transform().setPosition({3, 2, 4});
    disc.transform().setLocalScale({2, 1, 3});
    mesh.tint.a = 0.45f;
    animal.addComponent<engine::BlobShadow>().blob = &disc;
  }
};

TEST(BlobShadow, ShowsOnlyWhereTheQualityDrawsNoShadows) {
  BlobRig rig;
  // The expected result comes from each level's own shadows setting, so the test holds whichever
  // levels draw them.
  for (int level = 0; level < engine::Device::kQualityLevels; ++level) {
    rig.device.setQualityLevel(level);
    testing_support::run(*rig.world, 2);
    EXPECT_EQ(rig.disc.activeSelf(), !rig.device.quality().shadows) << level;
  }
}

TEST(BlobShadow, LiesOnTheGroundAndFadesAsTheObjectRises) {
  BlobRig rig;
  rig.device.setQualityLevel(0);
  testing_support::run(*rig.world, 2);
  Vec3 p = rig.disc.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4f);
  EXPECT_NEAR(p.z, 4, 1e-4f);
  EXPECT_NEAR(p.y, 2, 0.1f);
  // Taken from the placed disc and not from the 0.45 and 2 set in the rig, so the comparison below
  // measures only what height changes.
  float onGround = rig.mesh.tint.a;
  float width = rig.disc.transform().localScale().x;
  rig.animal.transform().setPosition({3, 8, 4});  // a jump
  testing_support::run(*rig.world, 2);
  // The animal is now 6 above the floor, yet the disc must stay on the floor although it is the
  // animal's child and would otherwise rise with it.
  EXPECT_NEAR(rig.disc.transform().position().y, 2, 0.1f);
  EXPECT_LT(rig.mesh.tint.a, onGround);
  EXPECT_LT(rig.disc.transform().localScale().x, width);
}

}  // namespace
