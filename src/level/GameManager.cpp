/*
 * Holds play until the play button is pressed, then interrupts it with timed breaks. Start
 * launches gate, which stops time until StartGame; after that update adds up play time, shows the
 * countdown and calls takeBreak. A break stops time and sets onBreak_, which keeps update idle
 * until closing a panel leads to resume. The failure dialog and part of the HUD are reached
 * through GameDialogs.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GameDialogs.h"
#include "level/Game_Dailogue.h"
#include "level/StatementHandler.h"
#include "level/level_kinds.h"
#include "platform/audio/audio.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace {
constexpr float kGateDelay = 0.5f;  // seconds into the level before time stops for the play button
constexpr float kCountdown = 5;     // seconds of countdown before a break

// An empty reference counts as not shown, so callers need no null check.
bool shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

void GameManager::awake() { instance = this; }

void GameManager::start() {
  if (engine::GameObject* camera = world().findWithTag("MainCamera"))
    if (auto* music = camera->getComponent<engine::AudioSource>()) music->stop();
  world().time().setTimeScale(1);
  // Stays null when the scene has no StatementHandler, and breakHeld then sees no mission panel.
  statementPanel_ = nullptr;
  if (auto* statement = world().findObjectOfType<StatementHandler>(true)) statementPanel_ = statement->statementPanel;
  startRoutine(gate());
}

engine::Routine GameManager::gate() {
  co_await engine::WaitSeconds{kGateDelay};
  world().time().setTimeScale(0);
  level::show(PlayButton.get(), true);
}

void GameManager::StartGame() {
  world().time().setTimeScale(1);
  level::show(PlayButton.get(), false);
  // Without a GameDialogs this leaves GamePlayed alone, and update counts nothing while that is
  // false.
  if (GameDialogs::instance) GamePlayed = true;
}

void GameManager::OnFailAfter(float seconds) { invoke("OnFail", seconds); }

void GameManager::OnFail() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->Dia_Failed();
}

bool GameManager::breakHeld() const {
  // A break never falls over the results of the level or over its mission panel.
  if (GameDialogs::isGameOver) return true;
  if (Game_Dailogue* hud = Game_Dailogue::instance.get())
    if (shown(hud->CompletePanel) || shown(hud->FailedPanel)) return true;
  return shown(statementPanel_);
}

void GameManager::update() {
  if (!GamePlayed || !TimerParent || onBreak_) return;
  // With a TimeDelay of 90, a clock at 88 goes back to 85, leaving the full five seconds, while a
  // clock at 40 stays at 40. The inner max keeps the clock from going negative when TimeDelay is
  // under 5.
  if (breakHeld()) {
    // The countdown starts over once the panel has gone.
    elapsed_ = std::min(elapsed_, std::max(0.0f, TimeDelay - kCountdown));
    level::show(TimerParent.get(), false);
    return;
  }
  elapsed_ += world().time().deltaTime();
  float remaining = TimeDelay - elapsed_;
  if (remaining <= 0) {
    takeBreak();
    return;
  }
  if (remaining <= kCountdown) showCountdown(remaining);
}

void GameManager::showCountdown(float remaining) {
  level::show(TimerParent.get(), true);
  // Rounding up shows 5 for 4.2 seconds left, with the image filled to 0.84. The count ends on 1,
  // because update takes the break once nothing remains.
  if (TimerTxt) TimerTxt->text = std::to_string(static_cast<int>(std::ceil(remaining)));
  if (TimerImg) TimerImg->setFillAmount(remaining / kCountdown);
}

void GameManager::takeBreak() {
  engine::World& w = world();
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->ClearUI();
  level::show(Controls.get(), false);
  w.time().setTimeScale(0);
  // Puts the text back to 5 and the image to full for the next countdown. The timer is hidden
  // afterwards because showCountdown also shows it.
  showCountdown(kCountdown);
  level::show(TimerParent.get(), false);
  onBreak_ = true;
  engine::KeyValueStore& store = w.store();
  int breaks = store.getInt(keys::kBreak);
  int rateSeen = store.getInt(keys::kRateSeen);
  debugLog(std::to_string(breaks) + " and " + std::to_string(rateSeen));
  // A stored count of 3 or 8 brings the rating panel, as long as it was shown at most twice
  // before; other counts bring the advertisement panel. Both branches raise the count, so a count
  // of 3 asks once and moves on to 4.
  if ((breaks == 3 || breaks == 8) && rateSeen <= 2) {
    store.setInt(keys::kRateSeen, rateSeen + 1);
    store.setInt(keys::kBreak, breaks + 1);
    level::show(Rate.get(), true);
  } else {
    store.setInt(keys::kBreak, breaks + 1);
    level::show(CAdd.get(), true);
    invoke("ShowAltAdds", 0.5f);
  }
}

// Undoes takeBreak. Clearing the clock puts the next break a full TimeDelay of play away.
void GameManager::resume() {
  if (GameDialogs* dialogs = GameDialogs::instance.get()) dialogs->ShowUI();
  level::show(Controls.get(), true);
  world().time().setTimeScale(1);
  elapsed_ = 0;
  onBreak_ = false;
}

void GameManager::OnRate() {
  if (auto* device = world().system<engine::Device>()) device->openLink(device->links().storePage);
  closeRate();
}

void GameManager::OnLater() { closeRate(); }

void GameManager::closeRate() {
  level::show(Rate.get(), false);
  // Closing the panel outside a break must not restart stopped time or reset the clock.
  if (onBreak_) resume();
}

void GameManager::closeCAdds() {
  level::show(CAdd.get(), false);
  if (onBreak_) resume();
}

namespace {
const engine::Registration<GameManager> kRegistration([] {
  using M = GameManager;
  // The names passed to invoke above appear here as operations, so a rename has to change both
  // places.
  return engine::ClassBuilder<M>("GameManager")
      .field("PlayButton", &M::PlayButton)
      .field("TimeDelay", &M::TimeDelay)
      .field("TimerParent", &M::TimerParent)
      .field("TimerTxt", &M::TimerTxt)
      .field("TimerImg", &M::TimerImg)
      .field("Controls", &M::Controls)
      .field("Rate", &M::Rate)
      .field("CAdd", &M::CAdd)
      .field("GamePlayed", &M::GamePlayed)
      .op("StartGame", &M::StartGame)
      .op("OnFailAfter", &M::OnFailAfter)
      .op("OnFail", &M::OnFail)
      .op("OnRate", &M::OnRate)
      .op("OnLater", &M::OnLater)
      .op("closeRate", &M::closeRate)
      .op("closeCAdds", &M::closeCAdds)
      .op("ShowAltAdds", &M::ShowAltAdds)
      .build();
});
}  // namespace
