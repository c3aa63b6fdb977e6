/*
 * Pins the names under which progress is saved and the static run state in Globalscript. The key
 * names are compared as literal text because existing saves are read by them. The run state is
 * shared by the whole process, so the tests make a world first, which resets it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/class_info.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

TEST(SavedKeys, ThirtyTwoDistinctFixedKeys) {
  const auto& all = keys::fixedProgressKeys();
  // A set drops repeats, so 32 here means no two of the listed keys are equal.
  std::set<std::string> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), 32u);
  EXPECT_TRUE(distinct.count("SelectedHorse0") && distinct.count("SelectedHorse11"));
  EXPECT_FALSE(distinct.count("SelectedHorse12"));
}

TEST(SavedKeys, PerKindAndPerAnimalNames) {
  EXPECT_EQ(keys::levelLock(keys::Kind::Gorilla), "LevelLock_Two");
  EXPECT_EQ(keys::currentLevel(keys::Kind::Snake), "CurrentLevel_Three");
  EXPECT_EQ(keys::modeFlag(keys::Kind::Dino), "dino_Mode");
  EXPECT_EQ(keys::gorillaPrice(4), "Animal4");
  EXPECT_EQ(keys::snakePrice(0), "Animal_Snake0");
  EXPECT_EQ(keys::selectedHorse(9), "SelectedHorse9");
}

TEST(Globalscript, EachWorldStartsAFreshRunAndShowsThePointsBar) {
  {
    // This world ends with the block, but the statics keep the values set in it; the next
    // makeWorld has to clear them.
    auto world = testing_support::makeWorld();
    Globalscript::Score = 12;
    Globalscript::currentlevel = 4;
    Globalscript::points = 3;
    Globalscript::totalPoints = 10;
    *Globalscript::purchasedPlayer(9) = true;
    EXPECT_EQ(Globalscript::pointsText(), "3 / 10");
  }
  auto world = testing_support::makeWorld();
  EXPECT_EQ(Globalscript::Score, 0);
  EXPECT_EQ(Globalscript::currentlevel, 1);
  EXPECT_TRUE(Globalscript::IsLive);
  EXPECT_FALSE(Globalscript::PurchasedPlayer9);
  EXPECT_EQ(Globalscript::pointsText(), "0 / 0");
  // Numbers just outside the range give null, so callers must check before dereferencing.
  EXPECT_EQ(Globalscript::purchasedPlayer(0), nullptr);
  EXPECT_EQ(Globalscript::purchasedPlayer(10), nullptr);
}

TEST(Globalscript, EveryFieldIsInItsTable) {
  auto world = testing_support::makeWorld();
  const engine::ClassInfo* info = engine::ClassRegistry::get().byName("Globalscript");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->staticFields.size(), 23u);
  ASSERT_NE(info->staticField("PurchasedPlayer9"), nullptr);
  // Writing through the table must reach the static itself, not a copy.
  info->staticField("spawnPonits")->set(engine::Value{7});
  EXPECT_EQ(Globalscript::spawnPonits, 7);
  info->staticField("PurchasedPlayer9")->set(engine::Value{true});
  EXPECT_TRUE(*Globalscript::purchasedPlayer(9));
}

}  // namespace
