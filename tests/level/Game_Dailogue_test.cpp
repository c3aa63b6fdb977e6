// The dialogue controller's HUD, pause, restart and main-menu operations.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_test::LevelRig;

// A pause adds only the part of the score not yet banked. The first adds 250 of the 250.7 to the
// stored 100, giving 350, and the next two add nothing. When the score reaches 300 the following
// pause adds the missing 50, giving 400.
TEST(Pause, FreeModeBanksTheRunningScoreOnceHoweverOftenThePanelOpens) {
  LevelRig rig({keys::Kind::Dino, 5, false});
  rig.play();
  rig.store().setInt(keys::kScore, 100);
  Globalscript::Score = 250.7f;
  // GameHandler copies the floored score into currentscore during a frame, so one runs between
  // setting the score and pausing.
  rig.frames(1);
  for (int i = 0; i < 3; ++i) {
    rig.dialogue->DailoguePause();
    EXPECT_EQ(rig.timeScale(), 0);
    rig.dialogue->Resume_btn();
  }
  EXPECT_EQ(rig.store().getInt(keys::kScore), 350);
  // What the score gains after a pause is banked by the next one.
  Globalscript::Score = 300;
  rig.frames(1);
  rig.dialogue->DailoguePause();
  EXPECT_EQ(rig.store().getInt(keys::kScore), 400);
}

// The two pause calls differ: Pause_btn() only opens the panel, while DailoguePause() also hides
// the HUD. The score of 80 stays out of the stored total in challenge mode.
TEST(Pause, ChallengeModeBanksNothingAndThePlainPauseButtonKeepsTimeRunning) {
  LevelRig rig({keys::Kind::Dino, 5, true});
  rig.play();
  Globalscript::Score = 80;
  rig.frames(1);
  rig.dialogue->Pause_btn();
  EXPECT_TRUE(rig.shown("Panels/PausePanel"));
  EXPECT_EQ(rig.timeScale(), 1);
  rig.dialogue->DailoguePause();
  EXPECT_EQ(rig.store().getInt(keys::kScore), 0);
  EXPECT_FALSE(rig.shown("UI/Controls"));
  EXPECT_FALSE(rig.shown("UI/ScoreBar"));
  rig.dialogue->Resume_btn();
  EXPECT_FALSE(rig.shown("Panels/PausePanel"));
  EXPECT_TRUE(rig.shown("UI/ScoreBar"));
  EXPECT_EQ(rig.timeScale(), 1);
}

TEST(HandlerHud, ShowsTheFlooredScoreAndTheChosenKindsLevel) {
  LevelRig rig({keys::Kind::Gorilla, 4});
  rig.store().setInt(keys::kCurrentLevel, 6);  // the dinosaur's level, not the one being played
  Globalscript::Score = 55;  // cleared at start
  rig.frames(1);
  EXPECT_EQ(Globalscript::Score, 0);
  // The first frame clears the score when the level starts, so a test that needs a score has to
  // set it after that frame.
  Globalscript::Score = 41.9f;
  rig.frames(1);
  EXPECT_EQ(GameHandler::currentscore, 41);
  EXPECT_EQ(rig.handler->SText->text, "41");
  EXPECT_EQ(rig.handler->Level->text, "4");
}

TEST(Restart, ReloadsTheSceneAndLowersTheRunCounterOnlyWithin2To11) {
  // Both edges of the range are tried from each side: 2 and 11 go down by one, 1 and 12 stay as
  // they are.
  for (auto [before, after] : {std::pair{1, 1}, {2, 1}, {11, 10}, {12, 12}}) {
    // The last argument picks the second city, scene 5, so the reload has to come back to 5 and
    // not to the first city's 4.
    LevelRig rig({keys::Kind::Dino, 2, true, 0, 2});
    rig.frames(1);
    Globalscript::currentlevel = before;
    rig.world->time().setTimeScale(0);
    rig.dialogue->Restart();
    EXPECT_EQ(Globalscript::currentlevel, after);
    EXPECT_EQ(rig.timeScale(), 1);
    // The frame lets the requested load happen before the scene index is read.
    rig.frames(1);
    EXPECT_EQ(rig.world->activeSceneIndex(), 5);
  }
}

TEST(MainMenu, LoadsTheMenuAndClearsTheKindFlags) {
  LevelRig rig({keys::Kind::Snake, 2});
  rig.frames(1);
  Globalscript::Score = 500;
  rig.frames(1);
  rig.dialogue->Btn_Main();
  rig.frames(1);
  EXPECT_EQ(rig.world->activeSceneName(), "MainMenu_ZR");
  EXPECT_EQ(rig.store().getInt(keys::kSnakeMode), 0);
  EXPECT_EQ(rig.store().getInt(keys::kScore), 0);  // nothing banked
}

TEST(SelectionLoader, OpensTheSelectionSceneOnlyOnceItsBarHasClimbedToFull) {
  LevelRig rig({keys::Kind::Dino, 2});
  // The play button comes first, as the half-second gate would otherwise stop time while the bar
  // climbs.
  rig.play();
  engine::GameObject& bar = rig.world->createObject("Bar");
  auto& slider = bar.addComponent<engine::Slider>();
  auto& label = rig.world->createObject("Label").addComponent<engine::Text>();
  rig.dialogue->loadingSlider = &slider;
  rig.dialogue->loadingText = &label;
  rig.dialogue->LoadScene1();
  // The bar takes ten seconds: at 9.5 s the label says 95% and the level, scene 4, is still
  // active. One second more takes it past full and the selection scene opens.
  rig.seconds(9.5f);
  EXPECT_EQ(rig.world->activeSceneIndex(), 4);
  EXPECT_EQ(label.text, "<size=35>95%</size>");
  rig.seconds(1);
  EXPECT_EQ(rig.world->activeSceneName(), "Player_Selection_ZR");
}

TEST(CityLoader, FillsTheBarAndOpensTheCity) {
  LevelRig rig({keys::Kind::Dino, 2});
  rig.frames(1);
  // The rig's loading panel is a plain object, so the image that the loader fills is added here.
  auto& fill = rig.dialogue->load->addComponent<engine::Image>();
  rig.dialogue->filling = &fill;
  // Time is stopped first to show that LoadScene2() starts it again.
  rig.world->time().setTimeScale(0);
  rig.dialogue->LoadScene2();
  EXPECT_EQ(rig.timeScale(), 1);
  EXPECT_TRUE(rig.dialogue->load->activeSelf());
  rig.frames(3);
  // The rig started in scene 4, so index 5 proves that a new scene was loaded.
  EXPECT_EQ(rig.world->activeSceneIndex(), 5);
}

}  // namespace
