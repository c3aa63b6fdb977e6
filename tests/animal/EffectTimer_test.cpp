#include "animal/EffectTimer.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/test_world.h"

using testing_support::makeWorld;
using testing_support::run;

namespace {

TEST(EffectTimer, DestroysItsObjectAfterItsSecondsOfGameTime) {
  auto world = makeWorld();
  auto& fx = world->createObject("Flame");
  world->createObject("Spark", &fx);
  fx.addComponent<EffectTimer>().seconds = 0.5f;
  run(*world, 29, 1.0f / 60);  // 0.483 s: still burning
  EXPECT_NE(world->find("Flame/Spark"), nullptr);
  run(*world, 2, 1.0f / 60);
  EXPECT_EQ(world->find("Flame"), nullptr);
  EXPECT_TRUE(world->roots().empty());
}

TEST(EffectTimer, CountsScaledTimeAndWaitsForItsStart) {
  auto world = makeWorld();
  world->time().setTimeScale(0.5f);
  auto& fx = world->createObject("Flame");
  fx.setActive(false);  // a template's original: never starts, never expires
  fx.addComponent<EffectTimer>().seconds = 0.5f;
  run(*world, 120, 1.0f / 60);
  EXPECT_NE(world->find("Flame", true), nullptr);

  auto& copy = world->instantiate(fx, engine::Vec3{}, engine::Quat{});
  copy.setActive(true);
  run(*world, 90, 1.0f / 60);  // 1.5 s unscaled is 0.75 s of game time; the copy started a frame in
  EXPECT_EQ(world->roots().size(), 1u);
  EXPECT_NE(world->find("Flame", true), nullptr);
}

}  // namespace
