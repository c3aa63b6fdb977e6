// The results of a level: the success checks, completion with its unlock rule and pay, failure,
// and the next-level buttons with their animal offers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "level_rig.h"
#include "platform/services/analytics.h"

namespace {

using level_test::LevelRig;
using level_test::Start;

TEST(Unlock, WinningTheHighestOpenLevelOpensTheNextUpToTen) {
  struct Case {
    int level, lock, after;
  };
  // Level 4 with lock 4 is the highest open level, so the lock moves to 5; with lock 5 it is a
  // replay and the lock stays. Level 9 opens the last one, and at level 10 the lock has nowhere
  // further to go.
  for (Case c : {Case{4, 4, 5}, Case{4, 5, 5}, Case{10, 10, 10}, Case{9, 9, 10}}) {
    LevelRig rig({keys::Kind::Dino, c.level});
    rig.store().setInt(keys::kLevelLock, c.lock);
    rig.frames(1);
    rig.dialogue->Complete();
    EXPECT_EQ(rig.store().getInt(keys::kLevelLock), c.after) << "level " << c.level << " lock " << c.lock;
  }
}

TEST(Complete, SlowsTimeShowsThePanelAndTheOrbitAndPaysTheScoreOncePerLevel) {
  LevelRig rig({keys::Kind::Gorilla, 4});
  rig.store().setInt(keys::kLevelLockTwo, 4);
  rig.store().setInt(keys::kScore, 1000);
  rig.play();
  Globalscript::Score = 321.5f;
  rig.frames(1);
  rig.dialogue->Complete();
  // The second call must change nothing. The first pays 1000 + 321.5 with the half coin dropped,
  // giving 1321, and moves the lock from 4 to 5; paying twice would take the balance past 1600.
  rig.handler->Complete();  // the other road to success in the same level
  EXPECT_EQ(rig.timeScale(), 0.3f);
  EXPECT_TRUE(rig.shown("Panels/CompletePanel"));
  EXPECT_TRUE(rig.shown("CanvasCamera"));
  EXPECT_FALSE(rig.shown("UI"));
  EXPECT_EQ(rig.store().getInt(keys::kScore), 1321);
  EXPECT_EQ(rig.store().getInt(keys::kLevelLockTwo), 5);
  // The orbit camera takes over the view and turns about the gorilla.
  rig.frames(2);
  EXPECT_FALSE(rig.find("MainCamera")->getComponent<engine::Camera>()->enabled());
  // The position is taken once the orbit is already running, so the difference five frames later
  // comes from the turning and not from the camera first taking its place.
  engine::Vec3 before = rig.find("CanvasCamera")->transform().position();
  rig.frames(5);
  EXPECT_NE(rig.find("CanvasCamera")->transform().position().x, before.x);
}

TEST(Coins, AWinOrAFreeModePauseHoldsTheBalanceAtTheLargestInsteadOfWrapping) {
  struct Case {
    bool win;  // else a free-mode pause banks the score
    int coins;
    float score;
    int after;
  };
  const int kMost = std::numeric_limits<int>::max();
  // 2147483640 + 15 would pass the largest int, 2147483647, by 8, so the balance stops at that
  // value. A balance already there gains nothing from one more coin. The ordinary case pays 100 +
  // 20.5 as 120, with the fraction dropped.
  const Case cases[] = {
      {true, 2147483640, 15, kMost}, {true, kMost, 1, kMost}, {true, 100, 20.5f, 120},
      {false, 2147483640, 15, kMost}, {false, kMost, 1, kMost}, {false, 100, 20.5f, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.win ? "win" : "pause") + " with " + std::to_string(c.coins));
    // The win flag doubles as the challenge flag: the winning cases play in challenge mode, the
    // pausing ones in free play, where the pause is what banks the score.
    LevelRig rig({keys::Kind::Dino, 3, c.win});
    rig.store().setInt(keys::kScore, c.coins);
    rig.play();
    Globalscript::Score = c.score;
    rig.frames(1);
    if (c.win) rig.dialogue->Complete();
    else rig.dialogue->DailoguePause();
    EXPECT_EQ(rig.store().getInt(keys::kScore), c.after);
  }
}

TEST(CheckSuccess, PassesOnceBothTargetsAreMetAndCompletesThreeSecondsLater) {
  LevelRig rig({keys::Kind::Dino, 8});
  rig.play();
  // With nothing destroyed yet the check must not start the countdown. The 4 s wait is longer than
  // the 3 s delay, so a countdown begun here would have opened the panel by the next line.
  rig.dialogue->checkSuccess();
  rig.seconds(4);
  EXPECT_FALSE(rig.shown("Panels/CompletePanel"));
  Globalscript::busesCount = 1;
  Globalscript::buildingsCount = 1;
  rig.dialogue->checkSuccess();
  // Success takes effect in two steps: the animal's second child comes on and the controls go at
  // once, while the panel waits out the delay.
  EXPECT_TRUE(rig.dinos[0]->children()[1]->activeSelf());
  EXPECT_FALSE(rig.shown("UI/Controls"));
  // The two waits bracket the delay: the panel is still closed at 2.9 s and open at 3.1 s.
  rig.seconds(2.9f);
  EXPECT_FALSE(rig.shown("Panels/CompletePanel"));
  rig.seconds(0.2f);
  EXPECT_TRUE(rig.shown("Panels/CompletePanel"));
}

TEST(EatingSuccess, TriggersOnlyInChallengeMode) {
  for (bool challenge : {true, false}) {
    LevelRig rig({keys::Kind::Snake, 2, challenge});
    rig.play();
    // Eating reports success through this static flag instead of calling checkSuccess. Challenge
    // mode clears the flag as it acts on it; free play leaves it set, which the last check uses to
    // show that nothing took it up.
    Game_Dailogue::checkTarget = true;
    rig.seconds(3.5f);
    EXPECT_EQ(rig.shown("Panels/CompletePanel"), challenge);
    EXPECT_EQ(Game_Dailogue::checkTarget, !challenge);
  }
}

TEST(Failed, StopsTimeShowsThePanelAndPaysNothing) {
  LevelRig rig({keys::Kind::Dino, 3});
  rig.play();
  Globalscript::Score = 90;
  rig.frames(1);
  rig.dialogue->Failed();
  // A failure stops time completely, unlike a win, which leaves it running at 0.3. The 90 points
  // are lost, so the balance stays at 0.
  EXPECT_EQ(rig.timeScale(), 0);
  EXPECT_TRUE(rig.shown("Panels/FailedPanel"));
  EXPECT_EQ(rig.store().getInt(keys::kScore), 0);
}

TEST(LevelEnd, TheFirstResultStandsAndTheOtherOutcomeDoesNothing) {
  using Road = void (*)(LevelRig&);
  const Road win = [](LevelRig& r) {
    Globalscript::busesCount = 1;  // the level's bus falls: completion 3 s later
    r.dialogue->checkSuccess();
  };
  const Road death = [](LevelRig& r) { r.manager->OnFailAfter(5); };  // as the animal's death asks
  const Road complete = [](LevelRig& r) { r.handler->Complete(); };
  const Road failed = [](LevelRig& r) { r.dialogue->Failed(); };  // a defender's catch
  struct Case {
    const char* name;
    Road first, second;
    float gap;  // seconds between the two
    bool won;
    bool dialog;  // the death's own failure dialog is the result
  };
  // In the first case the failure is due at 5 s, but the bus falls at 0.5 s and completes the
  // level at 3.5 s, so the win comes first and stands. In the second, completion is due at 3 s and
  // the failure only at 5.5 s. What counts is the result that arrives first, not the event that
  // started first.
  const Case cases[] = {
      {"a death, then the bus within its 5 s", death, win, 0.5f, true, false},
      {"the bus, then a death", win, death, 0.5f, true, false},
      {"the completion, then a catch", complete, failed, 1, true, false},
      {"a catch, then the completion", failed, complete, 1, false, false},
      {"the death's dialog, then the completion", [](LevelRig& r) { r.manager->OnFail(); }, complete, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "stomptown_level_end.jsonl";
    // Removed before each case so that events from an earlier one are not read as this one's.
    std::filesystem::remove(file);
    LevelRig rig({keys::Kind::Gorilla, 2, true, 0, 2});
    auto& analytics = rig.world->addSystem(
        std::make_unique<engine::AnalyticsLogger>(rig.store(), rig.world->log(), file, keys::kAdsConsent));
    rig.store().setInt(keys::kAdsConsent, 1);
    rig.store().setInt(keys::kLevelLockTwo, 2);
    rig.play();
    // The set-up writes the level's own targets in its first frame, so these replace them after
    // play(). With the second target at 0, one fallen bus is enough to win.
    Globalscript::totalTarget = 1;  // a mission of one bus
    Globalscript::totalTarget1 = 0;
    Globalscript::Score = 40;
    rig.frames(1);
    c.first(rig);
    rig.seconds(c.gap);
    c.second(rig);
    // At a time scale of 0.3, 20 s give 6 s of game time, more than the whole 5 s delay, so a
    // failure still pending would have come due before the checks.
    rig.seconds(20);  // the later death's 5 s pass in slow motion behind the completion
    EXPECT_EQ(rig.shown("Panels/CompletePanel"), c.won);
    EXPECT_EQ(rig.shown("Panels/FailedPanel"), !c.won);
    EXPECT_EQ(rig.timeScale(), c.won ? 0.3f : 0);
    EXPECT_EQ(GameDialogs::isGameOver, c.dialog);
    EXPECT_EQ(rig.store().getInt(keys::kLevelLockTwo), c.won ? 3 : 2);
    EXPECT_EQ(rig.store().getInt(keys::kScore), c.won ? 40 : 0);
    std::ifstream in(file);
    std::string events, line;
    while (std::getline(in, line)) events += line.substr(0, line.find("_Success_Level")) + " ";
    // Each line was cut at "_Success_Level", leaving the outcome and the kind. Comparing the whole
    // string also proves that no second event followed. The death's own dialog logs nothing, so
    // that case expects an empty string.
    EXPECT_EQ(events, c.won ? "{\"event\":\"SuccessGorilla " : c.dialog ? "" : "{\"event\":\"FailGorilla ");
    EXPECT_LE(analytics.written(), 1);
    std::filesystem::remove(file);
  }
}

struct OfferCase {
  const char* name;
  keys::Kind kind;
  int level, coins;
  std::vector<const char*> owned;  // keys written: 1 for a dinosaur owned, 0 for a gorilla or snake owned
  int offer;                       // the animal offered; 0 none
};

class NextOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(NextOffer, AdvancesTheLevelAndOffersTheFirstUnownedAnimalTheCoinsReach) {
  const OfferCase& c = GetParam();
  LevelRig rig({c.kind, c.level});
  rig.store().setInt(keys::kScore, c.coins);
  // A gorilla or snake counts as owned when its price key holds 0, so animals 1 and 2 first get a
  // price to make them unowned. The 5000 does not decide the offer: Snake1001 is offered animal 1
  // with 1001 coins.
  if (c.kind == keys::Kind::Gorilla)
    for (int i = 1; i <= 2; ++i) rig.store().setInt(keys::gorillaPrice(i), 5000);
  if (c.kind == keys::Kind::Snake)
    for (int i = 1; i <= 2; ++i) rig.store().setInt(keys::snakePrice(i), 5000);
  // Has to come after the prices, which would otherwise overwrite the 0 that marks a gorilla or
  // snake as owned.
  for (const char* k : c.owned) rig.store().setInt(k, c.kind == keys::Kind::Dino ? 1 : 0);
  rig.play();
  rig.dialogue->Btn_Next();
  EXPECT_EQ(rig.store().getInt(keys::currentLevel(c.kind)), c.level + 1);
  int shownFirst = c.kind == keys::Kind::Dino      ? Dino_Selection_ZR::checkAnimal
                   : c.kind == keys::Kind::Gorilla ? Gorilla_Selection_ZR::checkAnimal
                                                   : Snake_Selection_ZR::checkAnimal;
  EXPECT_EQ(shownFirst, c.offer);
  // An offer leads to scene 2 and is given 11 s to get there; without one the city, scene 4, is
  // loaded within a second.
  rig.seconds(c.offer ? 11 : 1);
  EXPECT_EQ(rig.world->activeSceneIndex(), c.offer ? 2 : 4);
}

// The gorilla cases sit on a limit that must be exceeded: 10000 coins bring no offer, 10001 bring
// animal 2. More coins do not always mean an offer, as a dinosaur player gets animal 1 at 2000 and
// nothing at 3000. At 5000, owning animal 2 removes the offer, while owning animal 1 does not.
INSTANTIATE_TEST_SUITE_P(
    Offers, NextOffer,
    ::testing::Values(OfferCase{"Dino2000", keys::Kind::Dino, 3, 2000, {}, 1},
                      OfferCase{"Dino3000", keys::Kind::Dino, 3, 3000, {}, 0},
                      OfferCase{"Dino5000Owned2", keys::Kind::Dino, 3, 5000, {"SelectedHorse2"}, 0},
                      OfferCase{"Dino5000", keys::Kind::Dino, 3, 5000, {"SelectedHorse1"}, 2},
                      OfferCase{"Dino500", keys::Kind::Dino, 3, 500, {}, 0},
                      OfferCase{"Gorilla10000", keys::Kind::Gorilla, 2, 10000, {}, 0},
                      OfferCase{"Gorilla10001", keys::Kind::Gorilla, 2, 10001, {}, 2},
                      OfferCase{"Gorilla5000Owned1", keys::Kind::Gorilla, 2, 5000, {"Animal1"}, 0},
                      OfferCase{"Snake1001", keys::Kind::Snake, 5, 1001, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextButton, AfterLevel10ALevelFrom1To9IsPlayedAndNothingIsOffered) {
  // The level is drawn at random, so several seeds are tried and only the range is checked.
  for (int seed = 0; seed < 5; ++seed) {
    LevelRig rig({keys::Kind::Dino, 10});
    rig.world->random().seed(seed);
    // 2000 coins would bring an offer of animal 1 after level 3, as the Dino2000 case shows, so
    // the 0 below comes from level 10 and not from a lack of coins.
    rig.store().setInt(keys::kScore, 2000);
    rig.frames(1);
    rig.dialogue->Btn_Next();
    int next = rig.store().getInt(keys::kCurrentLevel);
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 9);
    EXPECT_EQ(Dino_Selection_ZR::checkAnimal, 0);
    rig.seconds(1);
    EXPECT_EQ(rig.world->activeSceneIndex(), 4);
  }
}

TEST(NextButton, SpawnCounterCyclesThroughNineValuesAndTheCityFollowsTheFlags) {
  LevelRig rig({keys::Kind::Dino, 1, true, 0, 2});
  rig.frames(1);
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    rig.dialogue->dinoNextButton();
    // Each press advances the level, and ten presses in a row would reach level 10, where the
    // button draws a random level. Putting it back to 1 keeps every press on the ordinary path.
    rig.store().setInt(keys::kCurrentLevel, 1);
    seen.push_back(Globalscript::spawnPonits);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
  rig.seconds(1);
  // The rig was started with city flag 2, which leads to scene 5 instead of the scene 4 seen in
  // the other tests.
  EXPECT_EQ(rig.world->activeSceneIndex(), 5);
}

TEST(NextButton, WithNoCityRecordedTheFirstCityIsLoaded) {
  LevelRig rig({keys::Kind::Gorilla, 2, true, 0, 0});
  rig.frames(1);
  rig.dialogue->Btn_Next();
  EXPECT_FALSE(rig.shown("Panels/CompletePanel"));
  rig.seconds(1);
  EXPECT_EQ(rig.world->activeSceneIndex(), 4);
}

// Returns the event names in file order. Lines with no event field are skipped, and a file that
// cannot be opened gives an empty list.
std::vector<std::string> eventsIn(const std::filesystem::path& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto at = line.find("\"event\":\"");
    // The searched text is 9 characters long, so the name starts at + 9 and runs to the next
    // quote. With the field at position 1 and FailDino_Success_Level4 as the name, the closing
    // quote is at 33 and the length is 33 - 1 - 9 = 23.
    if (at != std::string::npos) events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
  }
  return events;
}

// The level number is the level being played, whatever was last picked on the level grid: one
// level further after Next, and nothing at all when the demo started the level.
TEST(Analytics, ResultsAreLoggedWithTheLevelBeingPlayedOnlyOnceThePlayerAgreed) {
  struct Case {
    keys::Kind kind;
    int playing;
    int picked;  // the grid's last-started static
    // Both names contain "_Success_Level", even for a failure; only the prefix tells the outcomes
    // apart.
    const char* success;
    const char* fail;
  };
  const Case cases[] = {
      {keys::Kind::Dino, 4, 3, "SuccessDino_Success_Level4", "FailDino_Success_Level4"},
      {keys::Kind::Gorilla, 1, 0, "SuccessGorilla_Success_Level1", "FailGorilla_Success_Level1"},
      {keys::Kind::Snake, 7, 2, "SuccessSnake_Success_Level7", "FailSnake_Success_Level7"},
  };
  std::filesystem::path file = std::filesystem::temp_directory_path() / "stomptown_results_analytics.jsonl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.success);
    std::filesystem::remove(file);
    LevelRig rig({c.kind, c.playing});
    auto& analytics = rig.world->addSystem(
        std::make_unique<engine::AnalyticsLogger>(rig.store(), rig.world->log(), file, keys::kAdsConsent));
    // All three grids get a pick that differs from the level being played, so an event built from
    // any of them would carry the wrong number.
    Level_Selection_Dino_ZR::currentLevel = Level_Selection_Gorrila_ZR::currentLevel_Two =
        Level_Selection_Snake_ZR::currentLevel_Three = c.picked;
    rig.frames(1);
    rig.dialogue->Failed();  // not asked yet: dropped
    rig.store().setInt(keys::kAdsConsent, 1);
    // Each level has one result; the level is played again for the next.
    auto again = [&rig] {
      rig.dialogue->Restart();
      rig.frames(1);
    };
    again();
    rig.dialogue->Complete();
    again();
    rig.dialogue->Failed();
    // Three results were reached but only two written: the failure before consent is dropped for
    // good, not kept and sent once the player agrees.
    EXPECT_EQ(analytics.written(), 2);
    EXPECT_EQ(eventsIn(file), (std::vector<std::string>{c.success, c.fail}));
  }
  std::filesystem::remove(file);
}

TEST(Analytics, TheLevelAfterNextIsLoggedAsItself) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "stomptown_results_next.jsonl";
  std::filesystem::remove(file);
  LevelRig rig({keys::Kind::Dino, 3});
  rig.world->addSystem(std::make_unique<engine::AnalyticsLogger>(rig.store(), rig.world->log(), file, keys::kAdsConsent));
  rig.store().setInt(keys::kAdsConsent, 1);
  rig.store().setInt(keys::selectedHorse(1), 1);  // owned: no offer, the next level loads
  Level_Selection_Dino_ZR::currentLevel = 3;     // level 3 was picked on the grid
  rig.frames(1);
  rig.dialogue->Complete();
  rig.dialogue->Btn_Next();
  rig.seconds(1);
  // Stops the test here if the level did not advance, since the second event would then say
  // nothing about the level after Next. The grid's static was last set to 3, so only the stored
  // level can supply the 4.
  ASSERT_EQ(rig.store().getInt(keys::kCurrentLevel), 4);
  rig.dialogue->Complete();
  EXPECT_EQ(eventsIn(file), (std::vector<std::string>{"SuccessDino_Success_Level3", "SuccessDino_Success_Level4"}));
  std::filesystem::remove(file);
}

}  // namespace
