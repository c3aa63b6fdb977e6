#include "menus/Check_Daily_Reward.h"

#include <gtest/gtest.h>

#include <climits>

#include "menus/MainScript_ZR.h"
#include "menu_run.h"
#include "state/saved_keys.h"

namespace {

using engine::LocalDate;
using menu_testing::MenuRun;

const std::string kPanel = "Canvas/DailyRewardPanel";
const std::string kClaim = kPanel + "/Box/ClaimButton";

std::string mark(int day) { return kPanel + "/Box/Days/Day" + std::to_string(day) + "/Received"; }

TEST(DailyRewardDueCheck, AFirstLaunchFindsYesterdayRecorded) {
  struct Case {
    LocalDate today;
    int seeded;
  };
  for (const Case& c : {Case{{2026, 3, 10}, 68}, Case{{2026, 1, 1}, 0}, Case{{2024, 12, 31}, 365}}) {
    MenuRun run(":memory:", c.today);
    EXPECT_EQ(run.store().getInt(keys::kMyDailyReward), c.seeded) << c.today.year << "-" << c.today.month;
    EXPECT_TRUE(Check_Daily_Reward::DailyRewardAvailable);
    EXPECT_TRUE(run.shown(kPanel));
  }
}

// The rule compares days of the year, not dates: a new year makes a reward due on its first
// day, and the same day a year later finds the old claim's number and nothing due.
TEST(DailyRewardDueCheck, ComparesDaysOfTheYearAcrossYearEnds) {
  struct Case {
    LocalDate claimed, opened;
    bool due;
  };
  const Case cases[] = {
      {{2025, 12, 31}, {2026, 1, 1}, true},
      {{2024, 12, 31}, {2025, 12, 31}, true},  // day 366 of a leap year, then day 365
      {{2026, 3, 10}, {2026, 3, 10}, false},
      {{2026, 3, 10}, {2026, 3, 13}, true},
      {{2026, 1, 5}, {2027, 1, 5}, false},
  };
  for (const Case& c : cases) {
    MenuRun run(":memory:", c.claimed);
    run.click(kClaim);
    run.reopenOn(c.opened);
    EXPECT_EQ(Check_Daily_Reward::DailyRewardAvailable, c.due)
        << c.claimed.year << "-" << c.claimed.month << "-" << c.claimed.day << " then " << c.opened.year << "-"
        << c.opened.month << "-" << c.opened.day;
    EXPECT_EQ(run.shown(kPanel), c.due);
  }
}

TEST(DailyRewardClaims, PayTheTableOncePerDayThenNothingPastTheSeventh) {
  MenuRun run(":memory:", {2026, 12, 28});
  const int paid[] = {500, 700, 1000, 1200, 1500, 1700, 2000, 0, 0};
  int balance = 0;
  LocalDate day{2026, 12, 28};
  for (int claim = 0; claim < 9; ++claim) {
    SCOPED_TRACE("claim " + std::to_string(claim + 1));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(run.shown(mark(d)), d <= claim) << "mark " << d;
    run.click(kClaim);
    run.click(kClaim);  // the second press of a day pays nothing
    balance += paid[claim];
    EXPECT_EQ(run.store().getInt(keys::kScore), balance);
    EXPECT_EQ(MainScript_ZR::score, balance);
    EXPECT_EQ(run.store().getInt(keys::kDayNo), claim + 1);
    EXPECT_EQ(run.store().getInt(keys::kMyDailyReward), day.dayOfYear());
    // The next day, over the year's end on the way.
    day = day.day < LocalDate::daysInMonth(day.year, day.month) ? LocalDate{day.year, day.month, day.day + 1}
                                                              : LocalDate{day.year + 1, 1, 1};
    run.reopenOn(day);
    ASSERT_TRUE(run.shown(kPanel));
  }
}

TEST(DailyRewardClaims, AnOddClaimCountPaysNothingAndCountsOnWithoutWrapping) {
  struct Case {
    int claimed, after;
    bool marked;  // every day shows as received
  };
  // Counts an edited save may hold; the count goes up by one and stops at the largest int.
  for (Case c : {Case{-3, -2, false}, Case{INT_MIN, INT_MIN + 1, false}, Case{INT_MAX - 1, INT_MAX, true},
                 Case{INT_MAX, INT_MAX, true}}) {
    SCOPED_TRACE("claimed " + std::to_string(c.claimed));
    MenuRun run;
    run.store().setInt(keys::kDayNo, c.claimed);
    run.reopenOn({2026, 3, 10});
    run.store().setInt(keys::kScore, 40);
    run.click(kClaim);
    EXPECT_EQ(run.store().getInt(keys::kScore), 40);
    EXPECT_EQ(run.store().getInt(keys::kDayNo), c.after);
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(run.shown(mark(d)), c.marked) << "mark " << d;
  }
}

}  // namespace

// Each card shows whether its reward was claimed (greyed under a tick), is today's (framed, the
// next one while due and the one just taken after a claim) or is still to come.
TEST(DailyRewardCards, MarkTodaysCardAndTheClaimedOnes) {
  auto today = [](int d) { return kPanel + "/Box/Days/Day" + std::to_string(d) + "/Today"; };
  struct Case {
    int claimed;        // "dayno"
    bool claimedToday;  // "MyDailyReward" holds today
    int todayCard;      // the framed card, 1..7; 0 for none
  };
  const Case cases[] = {{0, false, 1}, {2, false, 3}, {3, true, 3}, {6, false, 7}, {7, true, 7}, {7, false, 0},
                        {0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("claimed " + std::to_string(c.claimed) + (c.claimedToday ? ", today" : ""));
    EXPECT_EQ(Check_Daily_Reward::todayCard(c.claimed, !c.claimedToday), c.todayCard - 1);
    MenuRun run;
    run.store().setInt(keys::kDayNo, c.claimed);
    run.store().setInt(keys::kMyDailyReward, c.claimedToday ? 69 : 60);  // the run's date is day 69
    run.reopenOn({2026, 3, 10});
    run.object(kPanel).setActive(true);  // a claimed day's panel opens from its button
    for (int d = 1; d <= 7; ++d) {
      EXPECT_EQ(run.shown(today(d)), d == c.todayCard) << "day " << d;
      EXPECT_EQ(run.shown(mark(d)), d <= c.claimed) << "day " << d;
    }
  }
  // Claiming keeps the frame on the card just taken, now greyed.
  MenuRun run;
  run.store().setInt(keys::kDayNo, 2);
  run.reopenOn({2026, 3, 10});
  run.click(kClaim);
  EXPECT_TRUE(run.shown(today(3)));
  EXPECT_TRUE(run.shown(mark(3)));
  EXPECT_FALSE(run.shown(today(4)));
}
