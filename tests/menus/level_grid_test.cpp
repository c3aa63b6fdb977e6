/*
 * Tests the level-selection grid in the scene the game builds: the camera's flight between cards,
 * the guard against a second load, the reading of odd saved locks, the looks of each level and the
 * note on a locked one. Progress is written to the store before the scene loads, because the grid
 * takes it up as it starts. Levels count from 1 while cards, positions and the grid's index count
 * from 0, so level 3 is card 2.
 */
#include "menus/level_grid.h"

#include <gtest/gtest.h>

#include <climits>

#include "content/scenes.h"
#include "menus/LevelCardLooks.h"
#include "platform/canvas/canvas_controls.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/MainScript_ZR.h"
#include "platform/audio/audio.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"
#include "support/test_world.h"

namespace {

// The level-selection scene as the game builds it, with tweens and (silent) audio.
class LevelGridTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue(), 1);

  // The systems belong to the world and must be there before a scene loads; the static values
  // outlive any world and would carry over from the test before.
  void SetUp() override {
    world->addSystem(std::make_unique<engine::TweenSystem>());
    engine::installAudio(*world, true);
    Level_Selection_Dino_ZR::currentLevel = 0;
    Level_Selection_Dino_ZR::checkFreeMode = false;
    MainScript_ZR::score = 0;
  }

  // Saves the progress, then loads the scene; the order matters, as values written after the load
  // would come too late for the grid's start.
  Level_Selection_Dino_ZR& open(int levelLock, int currentLevel) {
    world->store().setInt("dino_Mode", 1);
    world->store().setInt("ENV1", 1);
    world->store().setInt("LevelLock", levelLock);
    world->store().setInt("CurrentLevel", currentLevel);
    world->loadScene("Level_Selection");
    auto* grid = world->findObjectOfType<Level_Selection_Dino_ZR>();
    EXPECT_TRUE(grid);
    return *grid;
  }

  static void expectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }

  // Compares the camera with the place stored for a card, counted from 0. The rotation is judged
  // by the angle between the two turns, so Euler values that differ but mean the same turn still
  // match.
  static void expectAt(const LevelGrid& grid, size_t card) {
    const engine::Transform& camera = grid.mCam->transform();
    expectNear(camera.localPosition(), grid.pos[card]);
    engine::Quat want = engine::Quat::euler(grid.rot[card].x, grid.rot[card].y, grid.rot[card].z);
    EXPECT_LT(engine::angleBetween(camera.localRotation(), want), 0.05f);
  }
};

TEST_F(LevelGridTest, TheCameraFliesToTheCardOnShowInOneSecond) {
  Level_Selection_Dino_ZR& grid = open(6, 3);
  ASSERT_TRUE(grid.mCam);
  ASSERT_EQ(grid.pos.size(), 10u);
  ASSERT_EQ(grid.rot.size(), 10u);
  engine::Vec3 from = grid.mCam->transform().localPosition();
  testing_support::runSeconds(*world, 0.5f);
  // Half the time gives half the way: the flight covers the distance evenly enough to stand at the
  // midpoint after 0.5 of its one second.
  expectNear(grid.mCam->transform().localPosition(), from + (grid.pos[2] - from) * 0.5f);
  testing_support::runSeconds(*world, 0.5f);
  expectAt(grid, 2);

  grid.ClickRight();
  testing_support::runSeconds(*world, 1);
  expectAt(grid, 3);

  // A jump while a flight is under way takes over and ends on the highest open level.
  grid.ClickLeft();
  testing_support::runSeconds(*world, 0.3f);
  // At this point the camera is 0.3 seconds into its way back to card 2. The highest open level is
  // 6, so the jump must end on card 5 and the older flight must not pull it back.
  grid.unlockSelectButton();
  testing_support::runSeconds(*world, 1);
  expectAt(grid, 5);
}

TEST_F(LevelGridTest, ASecondPressWhileLoadingStartsNoLoadAndPlaysNoClick) {
  Level_Selection_Dino_ZR& grid = open(4, 2);
  auto* audio = world->system<engine::AudioSystem>();
  ASSERT_TRUE(grid.buttonSound);
  // Counted before the press, so the checks below measure the added click and not what the scene
  // already plays.
  int before = audio->voicesOf(grid.buttonSound->name());
  grid.playButton();
  // Holding the pointer lets the test tell the first load from a replacement, and keeps it
  // readable after the grid's scene has gone.
  std::shared_ptr<engine::AsyncLoad> load = grid.asyn;
  ASSERT_TRUE(load);
  EXPECT_EQ(audio->voicesOf(grid.buttonSound->name()), before + 1);
  grid.playButton();
  // Level 1 is open with the lock at 4, so the load under way is all that can hold this press
  // back.
  grid.Levels(1);
  EXPECT_EQ(grid.asyn, load);
  EXPECT_EQ(audio->voicesOf(grid.buttonSound->name()), before + 1);
  testing_support::run(*world, 2);
  EXPECT_EQ(world->activeSceneIndex(), LevelGrid::kFirstCityScene);
  EXPECT_TRUE(load->isDone());
}

TEST_F(LevelGridTest, ALockBelowOneOpensTheFirstLevel) {
  for (int lock : {0, -1, INT_MIN}) {
    SCOPED_TRACE("LevelLock " + std::to_string(lock));
    // Each lock gets a fresh world. SetUp is called by hand because the new world has no systems
    // yet and the static values need clearing again.
    world = std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue(), 1);
    SetUp();
    Level_Selection_Dino_ZR& grid = open(lock, 0);
    // The bad value is put right in the store itself, not just read as 1.
    EXPECT_EQ(world->store().getInt("LevelLock"), 1);
    EXPECT_EQ(grid.index, 0);
    ASSERT_GE(grid.levelsContent.size(), 2u);
    // The first child of a level's content is its lock, so inactive means open.
    EXPECT_FALSE(grid.levelsContent[0]->children().front()->activeSelf()) << "level 1 is open";
    EXPECT_TRUE(grid.levelsContent[1]->children().front()->activeSelf()) << "level 2 is locked";
    grid.Levels(1);
    EXPECT_TRUE(grid.pressed);
  }
}

TEST_F(LevelGridTest, AGridWithoutItsSceneReferencesStillRuns) {
  // A bare grid: no cards, controls, camera, panels or texts.
  world->loadScene("Level_Selection");
  // Set after the scene has loaded and before the bare grid is made, so the bare grid finds all
  // ten levels open and the missing cards are what stops Levels(1) below.
  world->store().setInt("LevelLock", 10);
  auto& grid = world->createObject("Bare").addComponent<Level_Selection_Dino_ZR>();
  EXPECT_EQ(grid.index, 0);
  EXPECT_TRUE(Level_Selection_Dino_ZR::checkFreeMode);
  grid.ClickLeft();
  grid.ClickRight();
  grid.unlockSelectButton();
  grid.cameraMove();
  grid.Levels(1);
  EXPECT_FALSE(grid.pressed) << "a grid without cards has no level to start";
  // Free mode needs no card, so it still starts a load where Levels could not.
  grid.freeMode();
  testing_support::run(*world, 2);
  EXPECT_EQ(world->activeSceneIndex(), LevelGrid::kFirstCityScene);
}

}  // namespace

namespace {

// Every level's card and strip button show how saved progress leaves it: completed (the levels
// below the highest open one), open, or locked. Saves from elsewhere are read the same way.
TEST_F(LevelGridTest, SavedProgressShowsEachLevelCompletedOpenOrLocked) {
  struct Case {
    int levelLock;
    const char* states;  // levels 1..10: C completed, O open, L locked
  };
  // The lock names the highest open level: with 4, levels 1 to 3 are completed, 4 is open and the
  // rest are locked. 0 and -3 read as 1. With 10 the last level is still open, while 15 lies past
  // it and leaves all ten completed.
  const Case cases[] = {{0, "OLLLLLLLLL"}, {1, "OLLLLLLLLL"}, {4, "CCCOLLLLLL"},
                        {10, "CCCCCCCCCO"}, {-3, "OLLLLLLLLL"}, {15, "CCCCCCCCCC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelLock " + std::to_string(c.levelLock));
    // The cases share one world; loading the scene again is what makes the cards take up the new
    // lock.
    open(c.levelLock, 1);
    world->find("Canvas/Dino/ModePanel/Modes/ChallengeMode", true)->getComponent<engine::Button>()->click();
    testing_support::run(*world, 1);
    auto* looks = world->findObjectOfType<LevelCardLooks>();
    ASSERT_TRUE(looks);
    for (int n = 1; n <= 10; ++n) {
      char want = c.states[n - 1];
      // Given the lock as saved, not the corrected one, so stateOf has to cope with 0 and -3 by
      // itself.
      auto state = LevelGrid::stateOf(n, c.levelLock);
      EXPECT_EQ(state == LevelGrid::LevelState::Completed ? 'C' : state == LevelGrid::LevelState::Open ? 'O' : 'L', want)
          << "level " << n;
      const engine::Color& face = want == 'C' ? looks->completedColor : want == 'O' ? looks->openColor : looks->lockedColor;
      // The same level is drawn twice, as a card and as a strip button, and the two must agree.
      for (const char* where : {"Cards", "Grid"}) {
        std::string path = std::string("Canvas/Dino/LevelPanel/") + where + "/Level" + std::to_string(n);
        engine::GameObject* o = world->find(path, true);
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(o->getComponent<engine::Image>()->color, face) << path;
        EXPECT_EQ(o->find("Done")->activeSelf(), want == 'C') << path;
        EXPECT_EQ(o->find("Lock")->activeSelf(), want == 'L') << path;
      }
    }
  }
}

// A press on a locked level says which levels open it, for a few seconds, and starts nothing.
TEST_F(LevelGridTest, ALockedLevelSaysWhichLevelsToCompleteFirst) {
  // The reason runs from the highest open level to the one before the level pressed: 8 with a lock
  // of 4 gives 4 to 7, while 5 gives the single level 4 and the singular wording. A lock of 0
  // counts as 1.
  EXPECT_EQ(LevelGrid::lockedReason(5, 4), "LEVEL 5 IS LOCKED: COMPLETE LEVEL 4 FIRST");
  EXPECT_EQ(LevelGrid::lockedReason(8, 4), "LEVEL 8 IS LOCKED: COMPLETE LEVELS 4 TO 7 FIRST");
  EXPECT_EQ(LevelGrid::lockedReason(2, 0), "LEVEL 2 IS LOCKED: COMPLETE LEVEL 1 FIRST");

  Level_Selection_Dino_ZR& grid = open(4, 3);
  ASSERT_TRUE(grid.lockedNote && grid.lockedText);
  grid.Levels(8);
  EXPECT_TRUE(grid.lockedNote->activeSelf());
  EXPECT_EQ(grid.lockedText->text, LevelGrid::lockedReason(8, 4));
  EXPECT_FALSE(grid.pressed);
  // A refused press must leave the saved choice at 3, or the next visit would open on a locked
  // level.
  EXPECT_EQ(world->store().getInt("CurrentLevel"), 3);
  testing_support::runSeconds(*world, 2);
  grid.Levels(5);  // a second press starts the time again
  EXPECT_EQ(grid.lockedText->text, LevelGrid::lockedReason(5, 4));
  // Four seconds after the first press but two after the second, the note still shows; 3.1 seconds
  // after the second it is gone. Without the restart it would have vanished earlier.
  testing_support::runSeconds(*world, 2);
  EXPECT_TRUE(grid.lockedNote->activeSelf());
  testing_support::runSeconds(*world, 1.1f);
  EXPECT_FALSE(grid.lockedNote->activeSelf());

  // Paging on takes the line away with the card; an open level says nothing.
  grid.Levels(9);
  grid.ClickRight();
  EXPECT_FALSE(grid.lockedNote->activeSelf());
  grid.Levels(2);
  EXPECT_FALSE(grid.lockedNote->activeSelf());
  EXPECT_TRUE(grid.pressed);
}

}  // namespace
