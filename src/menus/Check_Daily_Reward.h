#pragma once

#include <array>

#include "menus/DailyRewardData.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

// The daily-reward panel: a reward is due whenever today's day of the year differs from the day
// of the last claim; each claim pays the next amount of the table, up to the seventh.
class Check_Daily_Reward : public engine::Component {
 public:
  /// Coins of each reward, by the number of rewards claimed before it.
  static constexpr std::array<int, 7> kRewardCoins = {500, 700, 1000, 1200, 1500, 1700, 2000};
  static constexpr float kMessageSeconds = 5;  // game seconds the "already claimed" message stays

  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    int CurrentDayNo = 0;  // today's day of the year (1..366) at the last check
    int RewardDayNo = 0;  // rewards claimed so far, as read from "dayno"
    bool DailyRewardAvailable = true;  // a reward can be claimed now
  };
  static constexpr engine::RunValue<&Statics::CurrentDayNo> CurrentDayNo{};
  static constexpr engine::RunValue<&Statics::RewardDayNo> RewardDayNo{};
  static constexpr engine::RunValue<&Statics::DailyRewardAvailable> DailyRewardAvailable{};

  DailyRewardData DayWiseData;              // the day marks
  engine::Ref<engine::Text> messaege;       // shown when claiming while nothing is due
  engine::Ref<engine::GameObject> BackButton;  // shown while the panel is enabled
  int OldDayNo = 0;                         // day of the year of the last claim, as read or seeded

  /// The coins of the reward that follows `claimed` earlier ones; 0 past the table.
  static int coinsFor(int claimed);
  /// The card of today's reward: the next one while a reward is due, else the one claimed today
  /// (the last of the `claimed`); -1 when there is none (past the table, or nothing claimed).
  static int todayCard(int claimed, bool available);

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;

  /// Works out whether today's reward is still to be claimed.
  void checkreward();
  void ClaimReward();
  /// The close control's own entry; hiding the panel is the control's wiring.
  void clossButton();
  /// Hides the message.
  void messeageFunction();

 private:
  void readClaimed();
  void markToday();
};
