// What the completion panel shows: the level's pay by source, lines that add up to the coins
// paid, and the count up to them on unscaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/city_links.h"
#include "level/ResultsTally.h"
#include "state/level_earnings.h"
#include "level_rig.h"

namespace {

using state::Earning;
using level_test::LevelRig;

TEST(PaidLines, AddUpToThePaidCoinsWithEachLineWithinOneOfItsPoints) {
  struct Pay {
    Earning source;
    float points;
    int times;
  };
  struct Case {
    const char* name;
    std::vector<Pay> pays;
    int paid;
    std::vector<int> coins;  // per line, in the panel's order
  };
  const Case cases[] = {
      {"whole", {{Earning::Mission, 100, 1}, {Earning::People, 5, 2}, {Earning::Props, 1, 7}}, 117, {100, 10, 7}},
      // Ten poles of 0.1 read as the 1 they add up to, though the sum in floats falls short of 1.
      {"tenths", {{Earning::Buildings, 3.5f, 1}, {Earning::Props, 0.1f, 10}}, 4, {3, 1}},
      {"halves", {{Earning::Buildings, 3.5f, 1}, {Earning::Animals, 5, 1}, {Earning::Props, 0.5f, 3}}, 10, {3, 5, 2}},
      // A balance held at the largest int pays less than the score: the last lines give it back.
      {"capped", {{Earning::Mission, 100, 1}, {Earning::Props, 2, 5}}, 104, {100, 4}},
      {"capped to nothing", {{Earning::People, 5, 1}}, 0, {0}},
      // A score the book never saw (set by hand) lands on the last line.
      {"unbooked", {{Earning::People, 5, 1}}, 12, {12}},
      {"nothing paid", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state::EarningsBook book;
    for (const Pay& p : c.pays)
      for (int i = 0; i < p.times; ++i) {
        book.points[static_cast<size_t>(p.source)] += p.points;
        book.counts[static_cast<size_t>(p.source)] += 1;
      }
    std::vector<state::PaidLine> lines = state::paidLines(book, c.paid);
    std::vector<int> coins;
    int sum = 0;
    for (const state::PaidLine& l : lines) coins.push_back(l.coins), sum += l.coins;
    EXPECT_EQ(coins, c.coins);
    if (!lines.empty()) {
      EXPECT_EQ(sum, c.paid);
    }
  }
}

/// The level rig with a completion panel that tallies: five lines, a total and a balance.
struct TallyRig : LevelRig {
  ResultsTally* tally = nullptr;
  engine::Text* total = nullptr;
  engine::Text* balance = nullptr;

  explicit TallyRig(level_test::Start s) : LevelRig(s) {
    engine::GameObject* panel = find("Panels/CompletePanel");
    tally = &panel->addComponent<ResultsTally>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& row = world->createObject("Line" + std::to_string(i), panel);
      tally->rows.emplace_back(&row);
      tally->captions.emplace_back(&world->createObject("Caption", &row).addComponent<engine::Text>());
      tally->amounts.emplace_back(&world->createObject("Coins", &row).addComponent<engine::Text>());
    }
    total = &world->createObject("Total", panel).addComponent<engine::Text>();
    balance = &world->createObject("Balance", panel).addComponent<engine::Text>();
    tally->total = total;
    tally->balance = balance;
  }
  std::string line(int i) {
    if (!tally->rows[i]->activeSelf()) return "-";
    return tally->captions[i]->text + " " + tally->amounts[i]->text;
  }
};

TEST(ResultsTally, ListsWhatTheLevelPaidForAndCountsUpToTheCoinsTheHudShowedAndTheStoreGot) {
  TallyRig rig({keys::Kind::Dino, 4});
  rig.store().setInt(keys::kScore, 1000);
  rig.play();
  // The payments as the city makes them: props, a building and a mission bus.
  for (int i = 0; i < 3; ++i) city::payScore(0.5f, false);
  city::payScore(1, false);
  city::payScore(3.5f, false, Earning::Buildings);
  state::earn(Earning::Mission, 100), Globalscript::Score += 100;
  rig.frames(1);
  const std::string hud = rig.handler->SText->text;
  rig.dialogue->Complete();
  EXPECT_EQ(hud, "106");
  EXPECT_EQ(rig.store().getInt(keys::kScore), 1106);

  // The lines show at once; the coins count up a line at a time on unscaled time, behind a panel
  // in slow motion.
  EXPECT_EQ(rig.line(0), "MISSION TARGETS x1 0");
  EXPECT_EQ(rig.line(1), "BUILDINGS x1 0");
  EXPECT_EQ(rig.line(2), "PROPS x4 0");
  EXPECT_EQ(rig.line(3), "-");
  EXPECT_EQ(rig.total->text, "+0");
  EXPECT_EQ(rig.balance->text, "1000 COINS IN ALL");
  rig.seconds(0.5f);
  EXPECT_EQ(rig.tally->amounts[0]->text, "100");
  EXPECT_EQ(rig.tally->amounts[2]->text, "0");
  EXPECT_EQ(rig.total->text, "+" + std::to_string(100 + std::stoi(rig.tally->amounts[1]->text)));
  rig.seconds(1);
  EXPECT_TRUE(rig.tally->finished());
  EXPECT_EQ(rig.line(1), "BUILDINGS x1 3");
  EXPECT_EQ(rig.line(2), "PROPS x4 3");
  EXPECT_EQ(rig.total->text, "+" + hud);
  EXPECT_EQ(rig.balance->text, "1106 COINS IN ALL");
}

TEST(ResultsTally, APressOrSpaceShowsTheFinalFiguresAtOnce) {
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "Space" : "a press on the panel");
    TallyRig rig({keys::Kind::Snake, 2});
    rig.play();
    city::payScore(2, false);
    Globalscript::Score += 5, state::earn(Earning::People, 5);
    rig.frames(1);
    rig.dialogue->Complete();
    rig.frames(1);
    EXPECT_FALSE(rig.tally->finished());
    if (space) rig.world->input().tapKey("Space");
    else rig.tally->Skip();
    rig.frames(1);
    EXPECT_TRUE(rig.tally->finished());
    EXPECT_EQ(rig.line(0), "PEOPLE EATEN x1 5");
    EXPECT_EQ(rig.line(1), "PROPS x1 2");
    EXPECT_EQ(rig.total->text, "+7");
  }
}

TEST(ResultsTally, ANewLevelStartsWithAnEmptyBook) {
  LevelRig rig({keys::Kind::Gorilla, 1});
  city::payScore(2, false);
  EXPECT_EQ(state::earnings().counts[static_cast<size_t>(Earning::Props)], 1);
  rig.dialogue->Restart();
  rig.frames(1);
  EXPECT_EQ(state::earnings().total(), 0);
  EXPECT_EQ(Globalscript::Score, 0);
}

}  // namespace
