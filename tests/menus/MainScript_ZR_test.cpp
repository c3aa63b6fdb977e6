/*
 * Checks the main menu in its built scene: what loading it resets, how exit is confirmed and how
 * coins are added. MenuRun already opens the menu once, so the tests on waking prepare their state
 * and load the scene again. The instance and score are static, and MenuRun resets them at both
 * ends of its life.
 */
#include "menus/MainScript_ZR.h"

#include <gtest/gtest.h>

#include <limits>

#include "menu_run.h"
#include "state/saved_keys.h"

namespace {

using menu_testing::MenuRun;

TEST(MainScript_ZR, EnteringFromAPausedLevelRestoresTheTimeScale) {
  MenuRun run;
  run.world->loadScene("Level_Selection");
  run.world->time().setTimeScale(0);
  run.world->loadScene("MainMenu_ZR");
  EXPECT_EQ(run.world->time().timeScale(), 1);
  ASSERT_NE(MainScript_ZR::instance, nullptr);
  EXPECT_EQ(&MainScript_ZR::instance->gameObject(), &run.object("MainMenu"));
}

TEST(MainScript_ZR, WakingLoadsTheCoinsAndClearsTheFirstDinosaursKey) {
  MenuRun run;
  run.store().setInt(keys::kScore, 1234);
  run.store().setInt(keys::selectedHorse(0), 7);
  // A stale 5 shows that waking replaces the static score with the stored 1234.
  MainScript_ZR::score = 5;
  run.world->loadScene("MainMenu_ZR");
  EXPECT_EQ(MainScript_ZR::score, 1234);
  EXPECT_EQ(MainScript_ZR::instance->scoretext->text, "1234");
  EXPECT_EQ(run.store().getInt(keys::selectedHorse(0)), 0);
}

TEST(MainScript_ZR, ExitAsksFirst) {
  MenuRun run;
  run.click("Canvas/MainPanel/ExitButton");
  EXPECT_TRUE(run.shown("Canvas/ExitDialog"));
  run.click("Canvas/ExitDialog/Box/NoButton");
  EXPECT_FALSE(run.shown("Canvas/ExitDialog"));
  EXPECT_FALSE(run.world->quitRequested());
  run.click("Canvas/MainPanel/ExitButton");
  run.click("Canvas/ExitDialog/Box/YesButton");
  EXPECT_TRUE(run.world->quitRequested());
}

TEST(MainScript_ZR, TheCoinHandOffHoldsAtTheTopOfTheRange) {
  MenuRun run;
  // Adding 500 to a balance 100 below the top would overflow an int, so the sum must stop at the
  // maximum.
  run.store().setInt(keys::kScore, std::numeric_limits<int>::max() - 100);
  MainScript_ZR::instance->dailyRewardAddCoins(500);
  EXPECT_EQ(run.store().getInt(keys::kScore), std::numeric_limits<int>::max());
  EXPECT_EQ(MainScript_ZR::score, std::numeric_limits<int>::max());
}

}  // namespace
