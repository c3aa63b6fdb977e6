/*
 * Answers date and quality questions from the settings, the system clock and the player's choice.
 * The constructor vets the configured links once, so later code sees either an accepted address or
 * an empty one. The quality level has two writers: setQualityLevel marks it as chosen, after which
 * adaptQualityLevel changes nothing.
 */
#include "platform/core/device.h"

#include <algorithm>
#include <ctime>

namespace engine {

// 1900 is not a leap year, 2000 is.
bool LocalDate::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int LocalDate::daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDate::valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int LocalDate::dayOfYear() const {
  int n = day;
  // Adds the whole months before this one: 1 March 2024 gives 1 + 31 + 29 = 61.
  for (int m = 1; m < month; ++m) n += daysInMonth(year, m);
  return n;
}

Device::Device(World& world, DeviceSettings settings) : world_(world), settings_(std::move(settings)) {
  // Addresses come from settings: refuse a bad one once, here, rather than at each click.
  auto check = [&](std::string& address, const char* name) {
    std::string why = validateLink(address);
    // An empty address counts as unset and passes without a log line.
    if (address.empty() || why.empty()) return;
    world_.log().write("device", std::string("link setting '") + name + "' refused: " + why);
    address.clear();
  };
  check(settings_.links.privacyPolicy, "privacyPolicy");
  check(settings_.links.developerPage, "developerPage");
  check(settings_.links.storePage, "storePage");
}

Device::~Device() { reapOpeners(); }

LocalDate Device::today() const {
  if (settings_.date) return *settings_.date;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

const std::vector<QualityLevel>& Device::qualityLevels() const {
  static const std::vector<QualityLevel> levels = {
      {"Low", 0.65f, false, 0, 90},
      {"Medium", 1.0f, true, 0, 250},
      {"High", 1.0f, true, 4, 400},
  };
  return levels;
}

void Device::setQualityLevel(int level) {
  // With three levels, 7 becomes 2 and -1 becomes 0.
  int chosen = std::clamp(level, 0, kQualityLevels - 1);
  if (chosen != level)
    world_.log().write("device", "no quality level " + std::to_string(level) + "; using " + std::to_string(chosen));
  quality_ = chosen;
  qualityChosen_ = true;
}

void Device::adaptQualityLevel(int level) {
  if (!qualityChosen_) quality_ = std::clamp(level, 0, kQualityLevels - 1);
}

}  // namespace engine
