// The mission statement: chosen by kind, mode and level, typed one character every 0.1 s.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_test::LevelRig;
using level_test::Start;

TEST(Statement, EachLevelAndModeHasItsStatement) {
  struct Case {
    int level;
    bool challenge;
    const char* text;
  };
  // Levels 0 and 11 lie just outside the ten missions and give an empty text, not an error. Free
  // mode has its own sentence in place of a mission.
  for (Case c : {Case{1, true, "EAT 2 ANIMALS."}, Case{7, true, "FIND AND DESTROY ANOTHER 2 RADIATION SIGNAL BUILDINGS."},
                 Case{10, true, "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 2 RADIATION SIGNAL BUSES."},
                 Case{0, true, ""}, Case{11, true, ""}, Case{4, false, "Go and Destroy the City."}})
    EXPECT_EQ(StatementHandler::statementFor(c.level, c.challenge), c.text) << c.level;
}

TEST(Statement, IsFullyTypedAfterItsLengthTimesATenthOfASecond) {
  // No game-flow manager: time runs from the start.
  LevelRig rig({keys::Kind::Gorilla, 4, false}, false);
  rig.frames(1, 0.01f);
  const std::string full = "Go and Destroy the City.";
  EXPECT_EQ(rig.statement->mission1, full);
  EXPECT_FALSE(rig.shown("UI/Controls"));
  // The sentence has 24 characters. At 2.36 s in all, 23 have been typed, and the last one is
  // there by 2.46 s.
  rig.seconds(2.35f, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, full.substr(0, 23));
  rig.seconds(0.1f, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, full);
  rig.seconds(0.1f, 0.01f);
  // The flag is true here although the whole text is already on show, so it cannot be read as
  // "still typing".
  EXPECT_TRUE(rig.statement->isMissionTyping);
}

TEST(Statement, StartMissionCutsTheTypingShortAndBringsTheControls) {
  LevelRig rig({keys::Kind::Dino, 2}, false);
  // At one character every 0.1 s, 0.55 s gives the five characters of "EAT 2". The three seconds
  // after startMission() would finish the text if typing went on.
  rig.seconds(0.55f, 0.01f);
  rig.statement->startMission();
  rig.seconds(3, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2");
  EXPECT_FALSE(rig.shown("StatementPanel"));
  EXPECT_TRUE(rig.shown("UI/Controls"));
}

TEST(Statement, TimeStandsStillBehindThePlayButton) {
  LevelRig rig({keys::Kind::Dino, 1});
  rig.seconds(3, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2");  // 0.5 s of typing before the gate
  EXPECT_TRUE(rig.shown("UI/PlayButton"));
  rig.manager->StartGame();
  // Nine of the 14 characters are left, which need 0.9 s, so one second is enough to finish once
  // time runs again.
  rig.seconds(1, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2 ANIMALS.");
}

TEST(Statement, TheInfoButtonWritesTheWholeStatementAtOnce) {
  LevelRig rig({keys::Kind::Snake, 9});
  rig.frames(1);
  // message() fills a text of its own, apart from the typed one, so the full sentence can be read
  // while typing has barely begun.
  rig.statement->message();
  EXPECT_EQ(rig.statement->missionMessageTextMesh->text,
            "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 1 RADIATION SIGNAL BUS.");
}

}  // namespace
