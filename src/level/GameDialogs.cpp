/*
 * Shows the failure dialog of a level and stops time behind it. Waking up resets the per-run flags
 * and the result claim shared with Game_Dailogue, so Dia_Failed can open the dialog once, and only
 * if no other result came first. ClearUI and ShowUI switch the same three objects and also serve
 * the breaks of GameManager.
 */
#include "level/GameDialogs.h"

#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

void GameDialogs::awake() {
  instance = this;
  isGameOver = false;  // a new scene, a new game
  // A result flag left set from the scene before would make Dia_Failed return at once.
  Game_Dailogue::beginLevel();
}

void GameDialogs::Dia_Failed() {
  // The level has already ended otherwise (the completion panel, or a defender's catch): that
  // result stands and the death shows nothing.
  if (!diaCalled && Game_Dailogue::resultShown()) return;
  engine::World& w = world();
  if (engine::GameObject* camera = w.findWithTag("MainCamera"))
    if (auto* music = camera->getComponent<engine::AudioSource>()) music->stop();
  // A repeated call gets this far only to stop the music again.
  if (diaCalled) return;
  diaCalled = true;
  isGameOver = true;
  // The check at the top found no result shown, so this claim succeeds and turns down later ones.
  Game_Dailogue::claimResult();
  if (lvlFail)
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(lvlFail);
  level::show(GameControls.get(), false);
  ClearUI();
  level::show(failedPanel.get(), true);
  level::show(PauseBtn.get(), false);
  w.time().setTimeScale(0);
}

void GameDialogs::ClearUI() {
  level::show(mobileControls.get(), false);
  level::show(PauseBtn.get(), false);
  level::show(GameControls.get(), false);
}

void GameDialogs::ShowUI() {
  level::show(mobileControls.get(), true);
  level::show(PauseBtn.get(), true);
  level::show(GameControls.get(), true);
}

namespace {
const engine::Registration<GameDialogs> kRegistration([] {
  using D = GameDialogs;
  return engine::ClassBuilder<D>("GameDialogs")
      .staticField("isGameOver", &D::isGameOver)
      .field("mobileControls", &D::mobileControls)
      .field("GameControls", &D::GameControls)
      .field("PauseBtn", &D::PauseBtn)
      .field("failedPanel", &D::failedPanel)
      .field("diaCalled", &D::diaCalled)
      .op("Dia_Failed", &D::Dia_Failed)
      .op("ClearUI", &D::ClearUI)
      .build();
});
}  // namespace
