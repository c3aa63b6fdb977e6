/*
 * Checks that an object with a movement vector drifts by that vector per second of scaled game
 * time, reading its position after each run of sixty frames.
 */
#include <gtest/gtest.h>

#include "animal/Movement.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using engine::Vec3;
using testing_support::makeWorld;
using testing_support::run;

namespace {

TEST(Movement, MovesByTheVectorPerSecondOfGameTime) {
  auto world = makeWorld();
  auto& o = world->createObject("Cloud");
  o.transform().setLocalPosition({1, 10, 0});
  o.addComponent<Movement>().movementVector = {2, 0, -1};
  run(*world, 60, 1.0f / 60);
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-4f);
  EXPECT_FLOAT_EQ(p.y, 10);
  EXPECT_NEAR(p.z, -1, 1e-4f);

  // Sixty frames are now half a second of game time, so x gains 2 x 0.5 = 1 and goes from 3 to 4.
  world->time().setTimeScale(0.5f);
  run(*world, 60, 1.0f / 60);
  EXPECT_NEAR(o.transform().position().x, 4, 1e-4f);

  world->time().setTimeScale(0);
  run(*world, 60, 1.0f / 60);
  EXPECT_NEAR(o.transform().position().x, 4, 1e-4f);
}

}  // namespace
