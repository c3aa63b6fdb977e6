/*
 * Checks a spinner's rotation against quaternions composed by hand: the order of its turns when
 * several axes are flagged, then its default speed, its unflagged axes and its halt when game time
 * stops.
 */
#include <gtest/gtest.h>

#include "animal/rotation1.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using engine::Quat;
using engine::Vec3;
using testing_support::makeWorld;
using testing_support::run;

namespace {

TEST(rotation1, TurnsAboutXThenYThenZOfItsOwnAxesEachFrame) {
  auto world = makeWorld();
  auto& o = world->createObject("Fan");
  // Starting from a yaw of 40 degrees separates turning about the object's own axes (start * step)
  // from turning about the world's (step * start); from no rotation both would agree.
  Quat start = Quat::euler(0, 40, 0);
  o.transform().setLocalRotation(start);
  auto& spin = o.addComponent<rotation1>();
  spin.x = spin.y = spin.z = true;
  spin.speed = 450;
  run(*world, 1, 0.1f);  // 45 degrees about each axis

  auto turn = [](Vec3 axis) { return Quat::angleAxis(45, axis); };
  Quat step = turn(Vec3::right()) * turn(Vec3::up()) * turn(Vec3::forward());
  EXPECT_LT(engine::angleBetween(o.transform().rotation(), start * step), 0.01f);
  // Any other order lands elsewhere.
  Quat zyx = turn(Vec3::forward()) * turn(Vec3::up()) * turn(Vec3::right());
  EXPECT_GT(engine::angleBetween(o.transform().rotation(), start * zyx), 1.0f);
}

TEST(rotation1, SpinsAtFiveDegreesASecondByDefaultAndOnlyAboutFlaggedAxes) {
  auto world = makeWorld();
  auto& o = world->createObject("Sign");
  o.addComponent<rotation1>().y = true;
  // Sixty frames make one second, so the untouched default speed gives 5 degrees.
  run(*world, 60, 1.0f / 60);
  EXPECT_NEAR(o.transform().eulerAngles().y, 5, 1e-3f);
  EXPECT_NEAR(o.transform().eulerAngles().x, 0, 1e-3f);

  world->time().setTimeScale(0);
  run(*world, 60, 1.0f / 60);
  EXPECT_NEAR(o.transform().eulerAngles().y, 5, 1e-3f);
}

}  // namespace
