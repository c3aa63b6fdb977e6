/*
 * Checks timed changes of position, rotation and scale on a world that the tests step by hand. A
 * test starts a tween on an object, lets the world run frames, which advance the tween system
 * added to it, and reads the transform back. Starting values come from the object's state at that
 * moment, so a transform is set before its tween begins.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/tween.h"
#include "support/test_world.h"

using engine::Ease;
using engine::GameObject;
using engine::TweenSystem;
using engine::Vec3;
using testing_support::run;
using testing_support::runSeconds;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  // The world takes ownership of the system and this reference stays usable while the world lives.
  // Both this and the object need the world member above them to be built first.
  TweenSystem& tweens = world->addSystem(std::make_unique<TweenSystem>());
  GameObject& object = world->createObject("Mover");
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Ease, EndsMatchAndElasticOvershoots) {
  for (Ease e : {Ease::Linear, Ease::OutElastic}) {
    EXPECT_EQ(engine::evaluateEase(e, 0), 0);
    EXPECT_EQ(engine::evaluateEase(e, 1), 1);
  }
  EXPECT_FLOAT_EQ(engine::evaluateEase(Ease::Linear, 0.25f), 0.25f);
  float peak = 0;
  // Samples 0.01 to 0.99, leaving out the ends already checked for exact values.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, engine::evaluateEase(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(peak, 1.2f) << "the elastic ease swings past the target";
  EXPECT_NEAR(engine::evaluateEase(Ease::OutElastic, 0.9f), 1, 0.01f) << "and has settled near the end";
}

TEST_F(TweenTest, MoveReachesItsTargetInTheGivenTime) {
  object.transform().setLocalPosition({0, 155, 0});
  bool done = false;
  tweens.onComplete(tweens.moveLocal(object, {10, 0, 0}, 0.5f), [&] { done = true; });
  runSeconds(*world, 0.25f);
  // Half of the 0.5 s has passed, so with no ease given the move is halfway: x from 0 to 5, y from
  // 155 to 77.5.
  expectNear(object.transform().localPosition(), {5, 77.5f, 0});
  EXPECT_FALSE(done);
  runSeconds(*world, 0.25f);
  expectNear(object.transform().localPosition(), {10, 0, 0});
  EXPECT_TRUE(done);
  EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenTest, ElasticMoveOvershootsThenSettlesOnTheTarget) {
  object.transform().setLocalPosition({0, 155, 0});
  tweens.moveLocalY(object, 0, 0.5f, Ease::OutElastic);
  float lowest = 155;
  for (int i = 0; i < 30; ++i) {
    world->frame(1.0f / 60);
    lowest = std::min(lowest, object.transform().localPosition().y);
  }
  // The height is 155 times (1 - ease), so going below -20 takes an ease value above about 1.13.
  EXPECT_LT(lowest, -20) << "slides past 0 before settling";
  // Exact, since the last step has to land on the target itself and not on a rounded blend.
  EXPECT_EQ(object.transform().localPosition().y, 0);
}

TEST_F(TweenTest, CountsUnscaledTime) {
  world->time().setTimeScale(0);
  tweens.moveLocal(object, {1, 0, 0}, 0.5f);
  runSeconds(*world, 0.5f);
  EXPECT_EQ(object.transform().localPosition().x, 1);
}

TEST_F(TweenTest, ANewTweenOfThePropertyReplacesTheRunningOne) {
  tweens.moveLocal(object, {100, 0, 0}, 1);
  tweens.rotateLocal(object, {0, 90, 0}, 1);  // another property: runs alongside
  runSeconds(*world, 0.5f);
  // Starts from about x = 50. If the first move kept running, both would write the position and
  // the object would not settle at 0.
  tweens.moveLocal(object, {0, 0, 0}, 1);
  EXPECT_EQ(tweens.running(), 2u);
  runSeconds(*world, 1);
  expectNear(object.transform().localPosition(), {0, 0, 0});
  // By now the rotation has had 1.5 s for its 1 s, untouched by the replaced move.
  expectNear(object.transform().localEulerAngles(), {0, 90, 0}, 1e-2f);

  // One coordinate takes over only that coordinate.
  tweens.moveLocal(object, {10, 10, 10}, 1);
  tweens.moveLocalX(object, -5, 1);
  runSeconds(*world, 1);
  expectNear(object.transform().localPosition(), {-5, 10, 10});
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
  object.transform().setLocalEulerAngles({0, 350, 0});
  tweens.rotateLocal(object, {0, 10, 0}, 1);
  runSeconds(*world, 0.5f);
  float y = object.transform().localEulerAngles().y;
  // Halfway from 350 to 10 is 0 by the short way and 180 by the long one. A reading just under
  // 360, such as 359.98, is folded to -0.02 before the comparison.
  EXPECT_NEAR(y < 180 ? y : y - 360, 0, 0.05f);
}

TEST_F(TweenTest, EndsWhenItsObjectIsHiddenOrDestroyed) {
  tweens.moveLocal(object, {10, 0, 0}, 1);
  runSeconds(*world, 0.5f);
  object.setActive(false);
  // One frame is enough for the tween to notice the hidden object and end; otherwise it would
  // overwrite the reset position once the object is shown again.
  run(*world, 1);
  object.transform().setLocalPosition({0, 155, 0});  // reset while hidden, as a disabled control does
  object.setActive(true);
  runSeconds(*world, 1);
  expectNear(object.transform().localPosition(), {0, 155, 0});

  GameObject& doomed = world->createObject("Doomed");
  tweens.scaleLocal(doomed, {2, 2, 2}, 1);
  world->destroy(doomed);
  run(*world, 1);
  EXPECT_EQ(tweens.running(), 0u);
}

}  // namespace
