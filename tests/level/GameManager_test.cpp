// The game-flow manager: the play-button gate, the failure after the animal's death, and the
// timed breaks with their rating and advertisement panels.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_test::LevelRig;

// Time still runs at 0.4 s and stands still at 0.6 s, which brackets the half-second gate.
// StartGame() is what the play button would call, and it sets time going again.
TEST(Gate, TimeStopsHalfASecondInUntilThePlayButtonIsPressed) {
  LevelRig rig({keys::Kind::Dino, 1});
  rig.seconds(0.4f, 0.05f);
  EXPECT_EQ(rig.timeScale(), 1);
  rig.seconds(0.2f, 0.05f);
  EXPECT_EQ(rig.timeScale(), 0);
  EXPECT_TRUE(rig.shown("UI/PlayButton"));
  rig.manager->StartGame();
  EXPECT_EQ(rig.timeScale(), 1);
  EXPECT_TRUE(rig.manager->GamePlayed);
}

TEST(Death, ASecondDeathRequestShowsTheFailureDialogOnlyOnce) {
  LevelRig rig({keys::Kind::Dino, 1});
  rig.play();
  rig.statement->startMission();
  // The argument is the delay in seconds: nothing shows at 4.9 s and the panel is up at 5.1 s.
  rig.manager->OnFailAfter(5);
  rig.seconds(4.9f);
  EXPECT_FALSE(rig.shown("Panels/FailedPanel"));
  rig.seconds(0.2f);
  EXPECT_TRUE(rig.shown("Panels/FailedPanel"));
  EXPECT_EQ(rig.timeScale(), 0);
  EXPECT_TRUE(GameDialogs::isGameOver);
  rig.find("Panels/FailedPanel")->setActive(false);  // as if dismissed
  rig.world->time().setTimeScale(1);
  // The same request again, followed by more than its 5 s, must leave the panel hidden and time
  // running.
  rig.manager->OnFailAfter(5);
  rig.seconds(6);
  EXPECT_FALSE(rig.shown("Panels/FailedPanel"));
  EXPECT_EQ(rig.timeScale(), 1);
}

/// Plays until the manager's break: `TimeDelay` is 20 s.
void playToBreak(LevelRig& rig) { rig.seconds(20.2f); }

TEST(Break, CountsDownItsLastFiveSecondsThenStopsTimeBehindAPanel) {
  LevelRig rig({keys::Kind::Dino, 5});
  rig.play();
  rig.statement->startMission();
  // With the break due at 20 s, 4.5 s are left here and the text shows them rounded up as 5. Two
  // seconds later 2.5 s are left: the text is 3 and the ring stands at 2.5 / 5 = 0.5.
  rig.seconds(15.5f);
  EXPECT_TRUE(rig.shown("UI/Timer"));
  EXPECT_EQ(rig.manager->TimerTxt->text, "5");
  rig.seconds(2);
  EXPECT_EQ(rig.manager->TimerTxt->text, "3");
  EXPECT_NEAR(rig.manager->TimerImg->fillAmount(), 0.5f, 0.05f);
  rig.seconds(3);
  EXPECT_EQ(rig.timeScale(), 0);
  EXPECT_TRUE(rig.shown("UI/CAdd"));
  EXPECT_FALSE(rig.shown("UI/Controls"));
  EXPECT_FALSE(rig.shown("UI/PauseButton"));
  EXPECT_TRUE(rig.world->log().contains("0 and 0"));
  rig.manager->closeCAdds();
  EXPECT_EQ(rig.timeScale(), 1);
  EXPECT_TRUE(rig.shown("UI/Controls"));
  EXPECT_FALSE(rig.shown("UI/CAdd"));
}

TEST(Break, TheRatingPanelComesOnTheThirdAndEighthBreakWhileSeenAtMostTwice) {
  struct Case {
    int breaks, rateSeen;
    bool rate;
    int breaksAfter, rateSeenAfter;
  };
  // The break counter is matched as stored before the break, and goes up by one whichever panel
  // comes. A stored 3 with no rating seen gives the rating panel and leaves 4 and 1, while 8 with
  // three seen gives the other panel and leaves 9 and 3.
  for (Case c : {Case{3, 0, true, 4, 1}, Case{8, 2, true, 9, 3}, Case{8, 3, false, 9, 3}, Case{4, 0, false, 5, 0},
                 Case{0, 0, false, 1, 0}}) {
    LevelRig rig({keys::Kind::Gorilla, 5});
    rig.store().setInt(keys::kBreak, c.breaks);
    rig.store().setInt(keys::kRateSeen, c.rateSeen);
    rig.play();
    rig.statement->startMission();
    playToBreak(rig);
    EXPECT_EQ(rig.shown("UI/Rate"), c.rate) << c.breaks;
    // One of the two panels comes up at a break, not both.
    EXPECT_EQ(rig.shown("UI/CAdd"), !c.rate) << c.breaks;
    EXPECT_EQ(rig.store().getInt(keys::kBreak), c.breaksAfter);
    EXPECT_EQ(rig.store().getInt(keys::kRateSeen), c.rateSeenAfter);
    if (c.rate) {
      rig.manager->OnLater();
      EXPECT_EQ(rig.timeScale(), 1);
      EXPECT_FALSE(rig.shown("UI/Rate"));
    }
  }
}

TEST(Break, NeverFallsOverTheMissionPanelOrTheResults) {
  LevelRig rig({keys::Kind::Dino, 5});
  rig.play();
  rig.seconds(30);  // the mission panel is still up
  EXPECT_FALSE(rig.shown("UI/CAdd"));
  EXPECT_FALSE(rig.shown("UI/Timer"));
  rig.statement->startMission();
  // The 30 s before the mission started must not count. With 17 s on the clock the countdown is
  // showing and 3 s remain.
  rig.seconds(17);  // the clock counts from here
  EXPECT_TRUE(rig.shown("UI/Timer"));
  rig.dialogue->Complete();  // slow motion behind the completion panel
  // Even counted in slowed time, 60 s at a scale of 0.3 are 18 s, well past the 3 s that were
  // left.
  rig.seconds(60);
  EXPECT_FALSE(rig.shown("UI/CAdd"));
  EXPECT_EQ(rig.timeScale(), 0.3f);
}

}  // namespace
