#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

// The day marks of the daily-reward panel: one "received" mark per reward day, in day order
// (element 0 is the first reward).
struct DailyRewardData {
  std::vector<engine::Ref<engine::GameObject>> receivedIcon;
  std::vector<engine::Ref<engine::GameObject>> todayIcon;  // per day: marks the card of today's reward

  /// Shows the marks of the first `received` days and hides the others.
  void showReceived(int received) const;
  /// Shows mark `day` (from 0); false when the panel has no such mark.
  bool showMark(int day) const;
  /// Shows the today mark of card `day` (from 0) alone; -1 shows none.
  void showToday(int day) const;
};
