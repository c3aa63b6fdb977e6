/*
 * Checks a panel that fills a bar over a set time, hides itself at the end and starts from empty
 * at each showing. It counts scaled game time, so a pause holds it and a scale of 2 doubles its
 * pace.
 */
#include "menus/panelDelay.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::run;
using testing_support::runSeconds;

struct PanelDelayTest : ::testing::Test {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::GameObject* panel = nullptr;
  engine::Image* bar = nullptr;
  panelDelay* delay = nullptr;

  void make(float seconds) {
    panel = &world->createObject("Waiting");
    bar = &world->createObject("Bar", panel).addComponent<engine::Image>();
    delay = &panel->addComponent<panelDelay>();
    delay->Bar = bar;
    delay->TimeDelay = seconds;
    // The component joined an active panel before it had its bar and delay. Hiding and showing the
    // panel makes it start with both in place.
    panel->setActive(false);
    panel->setActive(true);
  }
};

TEST_F(PanelDelayTest, FillsOverItsTimeThenHidesAndStartsOverWhenShownAgain) {
  make(3);
  EXPECT_EQ(bar->fillAmount(), 0) << "shown: from an empty bar";
  runSeconds(*world, 1.5f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
  // This brings the total to 2.95 of 3 seconds, so the panel must still be up; the next 0.1 takes
  // it past the end.
  runSeconds(*world, 1.45f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(delay->check);
  runSeconds(*world, 0.1f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(delay->check);

  panel->setActive(true);
  EXPECT_EQ(bar->fillAmount(), 0);
  EXPECT_FALSE(delay->check);
  runSeconds(*world, 2.9f);
  EXPECT_TRUE(panel->activeSelf());
  runSeconds(*world, 0.15f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelDelayTest, CountsGameTime) {
  make(3);
  world->time().setTimeScale(0);
  runSeconds(*world, 10);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(bar->fillAmount(), 0);
  world->time().setTimeScale(2);
  // At scale 2 this counts as 3.2 seconds, past the delay of 3, while the ten paused seconds added
  // nothing.
  runSeconds(*world, 1.6f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelDelayTest, NoDelayClosesInTheFirstFrame) {
  make(0);
  // No game time can pass at scale 0, so a zero delay must count as finished with nothing elapsed.
  world->time().setTimeScale(0);
  run(*world, 1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
