/*
 * Runs the main menu and keeps the coin balance that the other screens read. awake loads the
 * balance from the store and publishes this object as the live menu, and onEnable opens the daily
 * reward panel when a reward is due. The buttons open or close a panel, change scene, quit or hand
 * an address to the device. A paid reward goes through dailyRewardAddCoins, which updates the
 * balance in memory, the label and the store.
 */
#include "menus/MainScript_ZR.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "menus/Check_Daily_Reward.h"
#include "menus/SettingPanel.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void MainScript_ZR::awake() {
  // A level left paused returns here with the time scale at 0.
  world().time().setTimeScale(1);
  instance = this;
  world().store().setInt(keys::selectedHorse(0), 0);
  // Loaded before showScore, which prints the balance in memory and not the saved one.
  score = world().store().getInt(keys::kScore);
  showScore();
  // The game starts here after the splash: a sound switched off last time stays off.
  SettingPanel::applySavedSound(world());
}

void MainScript_ZR::onEnable() {
  engine::GameObject* panel = dailyRewardPanel.get();
  if (!panel) return;
  // Called before DailyRewardAvailable is read, so the flag is tested after a fresh check. The
  // panel itself may still be hidden at this point.
  if (auto* reward = panel->getComponent<Check_Daily_Reward>()) reward->checkreward();
  if (Check_Daily_Reward::DailyRewardAvailable) panel->setActive(true);
}

void MainScript_ZR::onDestroy() {
  // A newer menu may already have put itself in instance during its awake, so only the current
  // holder clears it.
  if (instance == this) instance = nullptr;
}

void MainScript_ZR::click() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

void MainScript_ZR::showScore() {
  if (auto* text = scoretext.get()) text->text = std::to_string(score);
}

void MainScript_ZR::Play() {
  click();
  if (auto* panel = loadingPanel.get()) panel->setActive(true);
}

void MainScript_ZR::Continue() {
  click();
  LoadNext();
}

// Relies on the scene order: the next screen sits one index above this one.
void MainScript_ZR::LoadNext() { world().loadScene(world().activeSceneIndex() + 1); }

void MainScript_ZR::openLink(const std::string& address) {
  auto* device = world().system<engine::Device>();
  // Offline, or with no device system, the button does nothing.
  if (!device || !device->networkReachable()) return;
  device->openLink(address);
}

void MainScript_ZR::privacyPolicy() {
  if (auto* device = world().system<engine::Device>()) openLink(device->links().privacyPolicy);
}

void MainScript_ZR::MoreGames() {
  if (auto* device = world().system<engine::Device>()) openLink(device->links().developerPage);
}

void MainScript_ZR::FeedBack() {
  if (auto* device = world().system<engine::Device>()) openLink(device->links().storePage);
}

void MainScript_ZR::Exit() {
  click();
  if (auto* dialog = dialogexit.get()) dialog->setActive(true);
}

void MainScript_ZR::ButtonYes() {
  click();
  // Without a device system the world itself is asked to quit.
  if (auto* device = world().system<engine::Device>()) device->quit();
  else world().requestQuit();
}

void MainScript_ZR::ButtonNo() {
  click();
  if (auto* dialog = dialogexit.get()) dialog->setActive(false);
}

void MainScript_ZR::dailyRewardAddCoins(int coins) { dailyRewardAddCoins(coins, {}); }

void MainScript_ZR::dailyRewardAddCoins(int coins, std::span<const engine::IntWrite> alongWith) {
  // Summed wide and held at the int range, so an edited save cannot wrap the balance negative.
  int64_t sum = int64_t{world().store().getInt(keys::kScore)} + coins;
  // With 2147483600 saved and 100 added, the sum 2147483700 is held at 2147483647.
  score = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  showScore();
  std::vector<engine::IntWrite> writes(alongWith.begin(), alongWith.end());
  writes.emplace_back(keys::kScore, score);
  // One call carries the claim and the new balance, so the claim is not saved apart from its
  // coins.
  world().store().setInts(writes);
}

namespace {
const engine::Registration<MainScript_ZR> kRegistration([] {
  return engine::ClassBuilder<MainScript_ZR>("MainScript_ZR")
      .staticField("score", &MainScript_ZR::score)
      .field("loadingPanel", &MainScript_ZR::loadingPanel)
      .field("dailyRewardPanel", &MainScript_ZR::dailyRewardPanel)
      .field("dialogexit", &MainScript_ZR::dialogexit)
      .field("scoretext", &MainScript_ZR::scoretext)
      .op("Play", &MainScript_ZR::Play)
      .op("Continue", &MainScript_ZR::Continue)
      .op("LoadNext", &MainScript_ZR::LoadNext)
      .op("privacyPolicy", &MainScript_ZR::privacyPolicy)
      .op("MoreGames", &MainScript_ZR::MoreGames)
      .op("FeedBack", &MainScript_ZR::FeedBack)
      .op("Exit", &MainScript_ZR::Exit)
      .op("ButtonYes", &MainScript_ZR::ButtonYes)
      .op("ButtonNo", &MainScript_ZR::ButtonNo)
      .op("dailyRewardAddCoins", &MainScript_ZR::dailyRewardAddCoins)
      .build();
});
}  // namespace
