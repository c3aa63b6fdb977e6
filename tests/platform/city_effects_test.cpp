// The engine pieces behind the city: pooled short-lived effects, the ragdoll and the rocking tween.

#include "platform/graphics/effect.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/rotation_tween.h"
#include "physics_fixture.h"

namespace physics_testing {
namespace {

// Gives these tests a suite name of their own, while the world and the stepping come from the
// physics fixture.
class CityPiecesTest : public PhysicsTest {};

TEST_F(CityPiecesTest, EffectsEndAfterTheirLifetimeLeaveRubbleAndAreReusedFromTheirPool) {
  world->addSystem(std::make_unique<engine::EffectPools>());
  GameObject& templates = world->createObject("Templates");
  // The templates hang under an inactive object, so they do not run themselves. They are also not
  // roots, which the count of rubble below relies on.
  templates.setActive(false);
  GameObject& rubble = world->createObject("Rubble", &templates);
  GameObject& dust = world->createObject("Dust", &templates);
  auto& effect = dust.addComponent<engine::Effect>();
  effect.lifetime = 0.5f;
  effect.grow = 3;
  effect.rubble = &rubble;
  // Kept as a pointer so that the second spawn can be compared with it by address.
  GameObject* first = &engine::spawnEffect(*world, dust, {1, 0, 1}, engine::Quat::identity());
  steps(13);
  // Part of the way through its lifetime the effect has grown from 1 past 2, towards the 3 set
  // above.
  EXPECT_GT(first->transform().localScale().x, 2);
  steps(13);
  EXPECT_FALSE(first->activeSelf());
  int rubbles = 0;
  // Adds 1 for each root whose name starts so. The rubble template sits under Templates, so the
  // one counted was left by the effect.
  for (GameObject* o : world->roots()) rubbles += o->name.starts_with("Rubble");
  EXPECT_EQ(rubbles, 1);
  GameObject* second = &engine::spawnEffect(*world, dust, {5, 0, 5}, engine::Quat::identity());
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FLOAT_EQ(second->transform().localScale().x, 1);  // started over
  EXPECT_FLOAT_EQ(second->transform().position().x, 5);
}

TEST_F(CityPiecesTest, WithoutPoolsAnEndedEffectIsDestroyedAfterItsDelay) {
  GameObject& fire = world->createObject("Fire");
  GameObject& copy = engine::spawnEffect(*world, fire, {}, engine::Quat::identity());
  engine::endEffect(*world, copy, 1);
  steps(45);
  EXPECT_FALSE(copy.isDestroyed());
  steps(10);
  // Searches by name instead of asking the copy, because the reference must not be used once the
  // object is destroyed.
  EXPECT_EQ(world->find("Fire (1)"), nullptr);
  int fires = 0;
  for (GameObject* o : world->roots()) fires += o->name.starts_with("Fire");
  // The original is a root too, so a count of 1 means that it alone is left.
  EXPECT_EQ(fires, 1);
}

TEST_F(CityPiecesTest, ARagdollFallsAndTumbles) {
  ground();
  GameObject& man = world->createObject("Man");
  man.transform().setPosition({0, 1, 0});
  man.addComponent<engine::CapsuleCollider>();
  auto& ragdoll = man.addComponent<engine::Ragdoll>();
  steps(1);
  // The push points along z, and the checks below look for movement along z and a turn about x to
  // match it.
  ragdoll.setRagdollMode({0, 0, 300});
  steps(50);
  EXPECT_TRUE(ragdoll.isRagdoll());
  EXPECT_GT(man.transform().position().z, 0.5f);
  EXPECT_LT(man.transform().position().y, 0.9f);                   // lying down
  EXPECT_GT(std::abs(man.transform().eulerAngles().x - 0), 20.0f);  // turned over
}

TEST_F(CityPiecesTest, ARockingTweenSwingsWhileEnabledAndComesBackToRest) {
  GameObject& house = world->createObject("House");
  house.transform().setLocalEulerAngles({0, 30, 0});
  auto& tween = house.addComponent<engine::RotationTween>();
  tween.angles = {0, 0, 5};
  tween.period = 0.2f;
  // Keeps the largest tilt seen over the steps, since the swing passes through rest again and a
  // single reading could miss it. A step need not fall exactly on the peak, hence the wide
  // tolerance.
  float largest = 0;
  for (int i = 0; i < 10; ++i) {
    steps(1);
    largest = std::max(largest, std::abs(engine::angleBetween(house.transform().up(), Vec3::up())));
  }
  EXPECT_NEAR(largest, 5, 0.6f);
  tween.setEnabled(false);
  // Read without another step: disabling the tween itself must put back the starting rotation,
  // with its yaw of 30.
  EXPECT_NEAR(house.transform().localEulerAngles().y, 30, 1e-3f);
  EXPECT_NEAR(engine::angleBetween(house.transform().up(), Vec3::up()), 0, 1e-3f);
}

}  // namespace
}  // namespace physics_testing
