/*
 * Brackets the panel's expected hide closely: it is still up at 7.9 seconds of game time and gone
 * at 8.1, on a first showing and again at half speed. The second test covers a panel that is
 * inactive from the start.
 */
#include "ads/LoadingAdscript.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

TEST(LoadingAdscript, HidesItsPanelEightGameSecondsAfterEachShowing) {
  auto world = testing_support::makeWorld();
  engine::GameObject& panel = world->createObject("LoadingPanel");
  panel.addComponent<LoadingAdscript>();
  testing_support::runSeconds(*world, 7.9f);
  EXPECT_TRUE(panel.activeSelf());
  testing_support::runSeconds(*world, 0.2f);
  EXPECT_FALSE(panel.activeSelf());

  // Shown again, at half speed: eight seconds of game time are sixteen on the clock.
  world->time().setTimeScale(0.5f);
  panel.setActive(true);
  testing_support::runSeconds(*world, 15.8f);
  EXPECT_TRUE(panel.activeSelf());
  testing_support::runSeconds(*world, 0.4f);
  EXPECT_FALSE(panel.activeSelf());
}

TEST(LoadingAdscript, APanelThatWasNeverShownSchedulesNothing) {
  auto world = testing_support::makeWorld();
  engine::GameObject& panel = world->createObject("LoadingPanel");
  panel.setActive(false);
  // The panel is switched off before the component is added, so the component never sees it
  // active.
  auto& script = panel.addComponent<LoadingAdscript>();
  testing_support::runSeconds(*world, 9);
  EXPECT_FALSE(script.isInvoking("off"));
}

}  // namespace
