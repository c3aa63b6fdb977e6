/*
 * Checks that a control slides along x to its component's value each time it becomes active, keeps
 * its y, and stays put when hidden.
 */
#include "menus/ButtonTweening.h"

#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "support/test_world.h"

namespace {

using testing_support::runSeconds;

TEST(ButtonTweening, SlidesToItsXEachTimeItShowsAndStaysThere) {
  auto world = testing_support::makeWorld();
  world->addSystem(std::make_unique<engine::TweenSystem>());
  world->beginBuild();  // as a scene is made: the value is set before the control wakes
  engine::GameObject& control = world->createObject("Control");
  control.transform().setLocalPosition({300, 24, 0});
  control.addComponent<ButtonTweening>().value = -200;
  world->endBuild();

  runSeconds(*world, 0.1f);
  // Already moving after 0.1 s; the further 0.5 s brings it to -200.
  EXPECT_LT(control.transform().localPosition().x, 300);
  runSeconds(*world, 0.5f);
  EXPECT_NEAR(control.transform().localPosition().x, -200, 1e-3);
  EXPECT_EQ(control.transform().localPosition().y, 24) << "only x moves";

  control.setActive(false);
  EXPECT_NEAR(control.transform().localPosition().x, -200, 1e-3) << "hiding leaves it where it is";
  // Moved away while hidden, because a control still at -200 would pass the last check without
  // sliding.
  control.transform().setLocalPosition({500, 24, 0});
  control.setActive(true);
  runSeconds(*world, 0.6f);
  EXPECT_NEAR(control.transform().localPosition().x, -200, 1e-3);
}

}  // namespace
