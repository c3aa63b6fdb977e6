// The mission statement: chosen by kind, mode and level, written whole when the panel shows.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_test::LevelRig;
using level_test::Start;

// Levels 0 and 11 lie just outside the ten challenge levels and give an empty statement. The level
// streamed after the check names the failing row.
TEST(Statement, EachLevelAndModeHasItsStatement) {
  struct Case {
    int level;
    bool challenge;
    const char* text;
  };
  for (Case c : {Case{1, true, "EAT 2 ANIMALS."}, Case{7, true, "FIND AND DESTROY ANOTHER 2 RADIATION SIGNAL BUILDINGS."},
                 Case{10, true, "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 2 RADIATION SIGNAL BUSES."},
                 Case{0, true, ""}, Case{11, true, ""}, Case{4, false, "Go and Destroy the City."}})
    EXPECT_EQ(StatementHandler::statementFor(c.level, c.challenge), c.text) << c.level;
}

TEST(Statement, IsWrittenWholeWhenThePanelShows) {
  LevelRig rig({keys::Kind::Dino, 1});
  rig.frames(1, 0.01f);
  EXPECT_EQ(rig.statement->mission1, "EAT 2 ANIMALS.");
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2 ANIMALS.");
  // The flag is true while the text stands whole and false while characters are still being added,
  // as the typing test below shows.
  EXPECT_TRUE(rig.statement->isMissionTyping);
  EXPECT_TRUE(rig.shown("StatementPanel"));
  EXPECT_FALSE(rig.shown("UI/Controls"));
  // Nothing more is typed while time stands behind the play button, nor after it.
  rig.seconds(3, 0.01f);
  rig.manager->StartGame();
  rig.seconds(3, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2 ANIMALS.");
}

TEST(Statement, TypingOnRequestAddsACharacterEachTenthOfASecond) {
  // No game-flow manager: time runs from the start.
  LevelRig rig({keys::Kind::Gorilla, 4, false}, false);
  rig.frames(1, 0.01f);
  const std::string full = "Go and Destroy the City.";
  // Showing the panel has already written the statement whole, so the text is emptied first to let
  // the typing be seen from nothing.
  rig.statement->missionTextMesh->text.clear();
  rig.statement->l = 0;
  rig.statement->StartMissionMessage(0.1f, full);
  EXPECT_FALSE(rig.statement->isMissionTyping);
  // The statement has 24 characters. At 2.35 s, 23 tenths have passed and 23 characters stand; the
  // last comes by 2.45 s, and the flag turns true one interval later. Sampling midway between
  // tenths keeps float rounding from deciding the count.
  rig.seconds(2.35f, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, full.substr(0, 23));
  rig.seconds(0.1f, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, full);
  rig.seconds(0.1f, 0.01f);
  EXPECT_TRUE(rig.statement->isMissionTyping);
}

TEST(Statement, StartMissionHidesThePanelAndBringsTheControls) {
  LevelRig rig({keys::Kind::Dino, 2}, false);
  rig.seconds(0.55f, 0.01f);
  rig.statement->startMission();
  rig.seconds(3, 0.01f);
  EXPECT_EQ(rig.statement->missionTextMesh->text, "EAT 2 PEOPLE.");
  EXPECT_FALSE(rig.shown("StatementPanel"));
  EXPECT_TRUE(rig.shown("UI/Controls"));
}

TEST(Statement, TheInfoButtonWritesTheWholeStatementAtOnce) {
  LevelRig rig({keys::Kind::Snake, 9});
  rig.frames(1);
  // No frame runs between this call and the check, so the text has to be there when message()
  // returns.
  rig.statement->message();
  EXPECT_EQ(rig.statement->missionMessageTextMesh->text,
            "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 1 RADIATION SIGNAL BUS.");
}

}  // namespace
