// The coins a player earns by winning a kind's levels in order, against the prices of that kind's
// animals: the gorillas and snakes for coins come within reach one every two or three levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "level_rig.h"

namespace {

using level_test::LevelRig;

// What a won challenge level pays at the least: the coins of what its mission counts, as the
// level's own set-up sets the targets. A meal pays 5 (levels 1 to 3 count meals), a mission bus
// or building 100 (levels 4 to 10). Props, buildings and meals beyond the targets pay on top.
int missionPay(keys::Kind kind, int level) {
  LevelRig rig({kind, level});
  rig.frames(1);
  const int each = level <= 3 ? 5 : 100;
  return each * (Globalscript::totalTarget + Globalscript::totalTarget1);
}

struct Ladder {
  std::vector<int> boughtAfter;  // the level after which each animal for coins is bought, in order
  std::string story;             // "Bruiser (120) after level 4, ..." for the failure message
};

// A player who starts with no coins, wins levels 1 to 10 in order and buys the kind's next animal
// as soon as the coins reach its price (a balance equal to the price is enough).
Ladder climb(const std::vector<int>& pay, const std::vector<content::AnimalEntry>& animals) {
  Ladder ladder;
  int coins = 0;
  size_t next = 1;  // animal 0 is free
  for (int level = 1; level <= static_cast<int>(pay.size()); ++level) {
    coins += pay[static_cast<size_t>(level - 1)];
    while (next < animals.size() && coins >= animals[next].price) {
      coins -= animals[next].price;
      ladder.boughtAfter.push_back(level);
      ladder.story += animals[next].name + " (" + std::to_string(animals[next].price) + ") after level " +
                      std::to_string(level) + ", ";
      ++next;
    }
  }
  ladder.story += std::to_string(coins) + " coins left";
  return ladder;
}

TEST(Economy, WinningAKindsLevelsInOrderAffordsANewAnimalEveryTwoOrThreeLevels) {
  for (keys::Kind kind : {keys::Kind::Gorilla, keys::Kind::Snake}) {
    std::vector<int> pay;
    for (int level = 1; level <= 10; ++level) pay.push_back(missionPay(kind, level));
    const auto& animals = content::animalsOf(kind);
    const Ladder ladder = climb(pay, animals);
    SCOPED_TRACE(ladder.story);
    if (ladder.boughtAfter.size() + 1 != animals.size()) {
      ADD_FAILURE() << "ten levels buy " << ladder.boughtAfter.size() << " of the kind's " << animals.size() - 1
                    << " animals for coins";
      continue;
    }
    // Levels 1 to 3 pay a few meals: the first animal comes with the first bus.
    EXPECT_LE(ladder.boughtAfter.front(), 4);
    for (size_t i = 1; i < ladder.boughtAfter.size(); ++i) {
      const int gap = ladder.boughtAfter[i] - ladder.boughtAfter[i - 1];
      EXPECT_GE(gap, 2) << animals[i + 1].name << " comes with the animal before it";
      EXPECT_LE(gap, 3) << animals[i + 1].name << " takes " << gap << " levels";
    }
  }
}

}  // namespace
