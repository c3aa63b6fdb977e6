#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/cli.h"
#include "app/game.h"
#include "menus/Check_Daily_Reward.h"
#include "menus/MainScript_ZR.h"
#include "menus/SettingPanel.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/device.h"
#include "platform/core/world.h"

namespace menu_testing {

/// Puts the menus' process-wide values back to how a new launch finds them.
inline void resetMenuStatics() {
  MainScript_ZR::instance = nullptr;  // a finished run's menu is gone without its hooks
  MainScript_ZR::score = 0;
  Check_Daily_Reward::CurrentDayNo = 0;
  Check_Daily_Reward::RewardDayNo = 0;
  Check_Daily_Reward::DailyRewardAvailable = true;
  SettingPanel::issound = false;
  SettingPanel::ismusic = false;
}

/// Removes a save file and the journal and lock files beside it.
inline void removeSave(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::remove((path + suffix).c_str());
}

/// One launch of the game as a headless run makes it (store, scenes, device, silent audio),
/// opened on the main menu on the given local date.
struct MenuRun {
  std::unique_ptr<engine::World> world;

  explicit MenuRun(const std::string& save = ":memory:", engine::LocalDate date = {2026, 3, 10}) {
    resetMenuStatics();
    app::Options options = app::headlessOptions(save);
    options.dateYear = date.year;
    options.dateMonth = date.month;
    options.dateDay = date.day;
    std::string notice;
    world = app::makeWorld(options, notice);
    world->loadScene("MainMenu_ZR");
  }
  ~MenuRun() { resetMenuStatics(); }

  engine::Device& device() const { return *world->system<engine::Device>(); }
  engine::KeyValueStore& store() const { return world->store(); }
  engine::GameObject& object(const std::string& path) const { return *world->find(path, true); }
  bool shown(const std::string& path) const { return object(path).activeInHierarchy(); }
  /// Presses the canvas button at `path` as a click does.
  void click(const std::string& path) const { object(path).getComponent<engine::Button>()->click(); }
  void frames(int n) const {
    for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
  }
  /// Reopens the main menu on another day, as coming back to the game does.
  void reopenOn(engine::LocalDate date) const {
    device().setDate(date);
    world->loadScene("MainMenu_ZR");
  }
};

}  // namespace menu_testing
