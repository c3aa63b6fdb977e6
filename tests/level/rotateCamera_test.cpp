#include <gtest/gtest.h>

#include "level/ScriptHolder.h"
#include "level/rotateCamera.h"
#include "menus/Dino_Selection_ZR.h"
#include "platform/graphics/camera.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

using engine::Vec3;

namespace {

// The completion panel's orbit camera 10 m up and 20 m out from a dinosaur at the origin.
struct OrbitRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::GameObject& holderObject = world->createObject("Holder");
  engine::GameObject& animal = world->createObject("Animal");
  engine::GameObject& camera = world->createObject("CanvasCamera");

  OrbitRig() {
    rotateCamera::cameraCheck = false;
    world->store().setInt(keys::kDinoMode, 1);
    Dino_Selection_ZR::playerSelectionIndex = 0;
    holderObject.setActive(false);  // only its list of animals is wanted
    auto& holder = holderObject.addComponent<ScriptHolder>();
    holder.Players.push_back(&animal);
    ScriptHolder::instance = &holder;
    camera.transform().setPosition({0, 10, -20});
    camera.addComponent<engine::Camera>();
    camera.addComponent<rotateCamera>();
  }
  ~OrbitRig() { ScriptHolder::instance = nullptr; }
};

TEST(rotateCamera, OrbitsAtItsDistanceAndHeight) {
  OrbitRig rig;
  testing_support::run(*rig.world, 90);  // a quarter turn at 60 degrees a second
  Vec3 p = rig.camera.transform().position();
  EXPECT_NEAR(p.y, 10, 1e-3f);
  EXPECT_NEAR(std::hypot(p.x, p.z), 20, 1e-2f);
  EXPECT_NEAR(std::fabs(p.x), 20, 1e-2f) << "not a quarter of a turn";
}

TEST(rotateCamera, WithAnOffsetItStartsOverTheAnimalWhereverTheAnimalWent) {
  OrbitRig rig;
  // Placed at the start of the level; the animal has walked 200 m away by the time it shows.
  rig.camera.setActive(false);
  rig.camera.getComponent<rotateCamera>()->offset = {0, 10, -20};
  testing_support::run(*rig.world, 1);
  rig.animal.transform().setPosition({200, 0, 150});
  rig.camera.setActive(true);
  testing_support::run(*rig.world, 30);
  Vec3 p = rig.camera.transform().position();
  EXPECT_NEAR(p.y, 10, 1e-3f);
  EXPECT_NEAR(std::hypot(p.x - 200, p.z - 150), 20, 1e-2f) << "not on its orbit about the animal";
}

TEST(rotateCamera, StandsInFrontOfABuildingInTheOrbitAndGoesRoundIt) {
  OrbitRig rig;
  // A tower 15 m to the animal's left, in the way a quarter of a turn on.
  engine::GameObject& tower = rig.world->createObject("Tower");
  tower.addComponent<engine::BoxCollider>().setSize({6, 30, 6});
  tower.transform().setPosition({-15, 15, 0});
  float nearest = 100;
  for (int frame = 0; frame < 360; ++frame) {  // a whole turn
    testing_support::run(*rig.world, 1);
    Vec3 p = rig.camera.transform().position();
    EXPECT_FALSE(std::fabs(p.x + 15) < 3 && std::fabs(p.z) < 3 && p.y < 30) << "inside the tower at frame " << frame;
    nearest = std::min(nearest, engine::distance(p, {0, 2, 0}));
  }
  EXPECT_LT(nearest, 12) << "the orbit never closed in in front of the tower";
  Vec3 p = rig.camera.transform().position();
  EXPECT_NEAR(std::hypot(p.x, p.z), 20, 1e-2f) << "not back out on its orbit after the tower";
}

}  // namespace
