/*
 * Switches the panel's day marks by comparing each mark's position with a day number, skipping
 * unset entries; with 3 rewards received, marks 0, 1 and 2 show and the rest hide.
 */
#include "menus/DailyRewardData.h"

void DailyRewardData::showReceived(int received) const {
  for (size_t i = 0; i < receivedIcon.size(); ++i)
    if (auto* mark = receivedIcon[i].get()) mark->setActive(static_cast<int>(i) < received);
}

bool DailyRewardData::showMark(int day) const {
  if (day < 0 || day >= static_cast<int>(receivedIcon.size())) return false;
  auto* mark = receivedIcon[static_cast<size_t>(day)].get();
  if (!mark) return false;
  mark->setActive(true);
  return true;
}

void DailyRewardData::showToday(int day) const {
  for (size_t i = 0; i < todayIcon.size(); ++i)
    if (auto* mark = todayIcon[i].get()) mark->setActive(static_cast<int>(i) == day);
}
