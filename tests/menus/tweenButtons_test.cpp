/*
 * Steps a world frame by frame to check that a control slides to y 0 within 0.6 seconds of
 * showing. Hiding the control puts it back at y 155, ready for the next slide.
 */
#include "menus/tweenButtons.h"

#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "support/test_world.h"

namespace {

using testing_support::runSeconds;

struct TweenButtonsTest : ::testing::Test {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::GameObject* control = nullptr;

  void SetUp() override {
    world->addSystem(std::make_unique<engine::TweenSystem>());
    control = &world->createObject("Control");
    control->transform().setLocalPosition({70, 40, 3});
    control->addComponent<tweenButtons>();
  }
};

TEST_F(TweenButtonsTest, SlidesDownFromWhereItStandsThenFrom155EachTimeItShows) {
  runSeconds(*world, 0.6f);
  EXPECT_NEAR(control->transform().localPosition().y, 0, 1e-3);
  EXPECT_EQ(control->transform().localPosition().x, 70) << "only y moves";

  control->setActive(false);
  EXPECT_EQ(control->transform().localPosition(), (engine::Vec3{70, 155, 0})) << "x kept, z cleared";
  control->setActive(true);
  runSeconds(*world, 0.1f);
  float early = control->transform().localPosition().y;
  EXPECT_LT(early, 155);
  // The absolute value lets the slide be on either side of 0 at this moment, as long as it has not
  // settled.
  EXPECT_GT(std::abs(early), 0.5f) << "still on its way";
  runSeconds(*world, 0.5f);
  EXPECT_NEAR(control->transform().localPosition().y, 0, 1e-3);
}

TEST_F(TweenButtonsTest, SlidesWhileTheGameIsPaused) {
  // With time scale 0 set before the control shows again, only a slide on unscaled time can
  // arrive.
  world->time().setTimeScale(0);
  control->setActive(false);
  control->setActive(true);
  runSeconds(*world, 0.6f);
  EXPECT_NEAR(control->transform().localPosition().y, 0, 1e-3);
}

}  // namespace
