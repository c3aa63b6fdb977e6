/*
 * Drives the HUD, the pause panel, the claim on the level's result and the scene loads. Waking up
 * activates the chosen kind's scene root and resets the level's shared state; start then sets the
 * level up and copies that kind's HUD sprites. Pausing, resuming and leaving keep the time scale
 * in step with the panels. The loaders run as routines that check their load once a frame.
 */
#include "level/Game_Dailogue.h"

#include <cmath>
#include <cstdio>

#include "level/GameHandler.h"
#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/catalogue.h"

using level::show;

// Called by awake here, by GameDialogs::awake and by GameHandler::start. The order of these calls
// does not matter while nothing is banked and no result is shown, since each sets the same
// starting values.
void Game_Dailogue::beginLevel() {
  banked_ = 0;
  resultShown_ = false;
}

// The first caller finds the flag clear and sets it, so completion and failure cannot both win the
// claim before the next beginLevel.
bool Game_Dailogue::claimResult() {
  if (resultShown_) return false;
  resultShown_ = true;
  return true;
}

void Game_Dailogue::awake() {
  engine::World& w = world();
  if (level::kindOn(w, keys::Kind::Dino)) show(checkDino_Selection_ZR.get(), true);
  if (level::kindOn(w, keys::Kind::Gorilla)) show(checkGorilla_Selection_ZR.get(), true);
  if (level::kindOn(w, keys::Kind::Snake)) show(checkSnake_Selection_ZR.get(), true);
  instance = this;
  Globalscript::points = 0;
  beginLevel();
}

void Game_Dailogue::start() {
  engine::World& w = world();
  if (auto* device = w.system<engine::Device>()) device->setKeepScreenOn(true);
  // Each row holds the stamina and health sprites of one kind. The rows must follow the order of
  // level::kKinds, because the loop below uses one index for both; another order would give a kind
  // the wrong sprites.
  const std::array<std::pair<engine::Image*, engine::Image*>, 3> sprites{{
      {dinoStamina.get(), dinoBar.get()},
      {gorillaStamina.get(), gorillaBar.get()},
      {snakeStamina.get(), snakeBar.get()},
  }};
  for (size_t i = 0; i < level::kKinds.size(); ++i) {
    keys::Kind kind = level::kKinds[i];
    if (!level::kindOn(w, kind)) continue;
    setUpLevel(kind);
    // StaminaBar refers to a whole object, so its image has to be looked up. A missing bar, image
    // or source leaves the sprite unchanged.
    engine::Image* stamina = StaminaBar ? StaminaBar->getComponent<engine::Image>() : nullptr;
    if (stamina && sprites[i].first) stamina->sprite = sprites[i].first->sprite;
    if (HealthBar && sprites[i].second) HealthBar->sprite = sprites[i].second->sprite;
  }
}

// Touches just these five objects and leaves the panels and mission widgets alone. ShowUI must
// list the same five, or something hidden here would not come back.
void Game_Dailogue::ClearUI() {
  for (engine::GameObject* o : {CameraButton.get(), Controls.get(), ScoreBar.get(), PauseButton.get(), StaminaBar.get()})
    show(o, false);
}

void Game_Dailogue::ShowUI() {
  for (engine::GameObject* o : {CameraButton.get(), Controls.get(), ScoreBar.get(), PauseButton.get(), StaminaBar.get()})
    show(o, true);
}

// Opens the panel while time runs on and the HUD stays; DailoguePause is the one that banks coins
// and stops time.
void Game_Dailogue::Pause_btn() { show(PausePanel.get(), true); }

void Game_Dailogue::DailoguePause() {
  engine::World& w = world();
  if (w.store().getInt(keys::kFreeMode) == 1) {
    // Only what the running score gained since the last pause of this level is banked, so
    // opening the pause panel again does not pay the same score twice.
    int unbanked = GameHandler::currentscore - banked_;
    // A first pause at score 120 adds 120 coins and sets banked_ to 120. A second pause at 150
    // adds 30, and a third at 150 adds nothing.
    if (unbanked > 0) {
      w.store().setInt(keys::kScore, level::addCoins(w.store().getInt(keys::kScore), unbanked));
      banked_ += unbanked;
    }
  }
  show(PausePanel.get(), true);
  ClearUI();
  w.time().setTimeScale(0);
}

void Game_Dailogue::Resume_btn() {
  ShowUI();
  world().time().setTimeScale(1);
  show(PausePanel.get(), false);
}

void Game_Dailogue::playButtonSound() {
  if (!Buttonsound) return;
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(Buttonsound);
}

void Game_Dailogue::Restart() {
  playButtonSound();
  engine::World& w = world();
  w.loadScene(w.activeSceneIndex());
  // A level from 2 to 11 steps back by one, so 5 becomes 4; levels outside that range stay as they
  // are.
  if (Globalscript::currentlevel >= 2 && Globalscript::currentlevel <= 11) --Globalscript::currentlevel;
  w.time().setTimeScale(1);
}

void Game_Dailogue::Btn_Main() {
  playButtonSound();
  engine::World& w = world();
  // DailoguePause may have left the time scale at 0, and the menu should not open with time
  // stopped.
  w.time().setTimeScale(1);
  w.loadScene("MainMenu_ZR");
  // Clears the stored mode flag of each kind, whichever one was played.
  for (keys::Kind kind : level::kKinds) w.store().setInt(keys::modeFlag(kind), 0);
}

// The catalogue must hold at least two cities, as this loader and the next index it directly.
void Game_Dailogue::LoadScene() { startRoutine(loadCity(catalogue::cities()[0].scene)); }
void Game_Dailogue::LoadScene2() { startRoutine(loadCity(catalogue::cities()[1].scene)); }
void Game_Dailogue::LoadScene1() { startRoutine(loadSelection()); }

// Loads a city behind the overlay. The bar follows the load's progress, and the scene may not open
// until that reaches 0.9; the bar then jumps to full and activation is allowed.
engine::Routine Game_Dailogue::loadCity(int sceneIndex) {
  engine::World& w = world();
  w.time().setTimeScale(1);
  show(load.get(), true);
  asyn = w.loadSceneAsync(sceneIndex);
  if (!asyn) co_return;
  asyn->allowSceneActivation = false;
  while (!asyn->isDone()) {
    if (auto* bar = filling.get()) bar->setFillAmount(asyn->progress());
    if (asyn->progress() >= 0.9f) {
      if (auto* bar = filling.get()) bar->setFillAmount(1);
      asyn->allowSceneActivation = true;
    }
    // Hands control back each pass; without it the loop would spin inside a single frame.
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

engine::Routine Game_Dailogue::loadSelection() {
  co_await engine::NextFrame{};
  engine::World& w = world();
  std::shared_ptr<engine::AsyncLoad> op = w.loadSceneAsync("Player_Selection_ZR");
  if (!op) co_return;
  op->allowSceneActivation = false;
  // The bar climbs 0.1 a second whatever the load's progress, so the scene opens no sooner
  // than ten seconds after the button.
  while (!op->isDone()) {
    engine::Slider* slider = loadingSlider.get();
    float value = 0;
    if (slider) {
      slider->setValue(slider->value() + 0.1f * w.time().deltaTime());
      value = slider->value();
    }
    if (auto* text = loadingText.get()) {
      char line[48];
      // Adding 0.5 before the floor rounds to a whole percent: 0.256 gives 26.1 and prints 26%.
      // The longest normal text, at 100%, takes 20 characters and fits the buffer.
      std::snprintf(line, sizeof line, "<size=35>%.0f%%</size>", std::floor(value * 100 + 0.5f));
      text->text = line;
    }
    // The load must be ready and the bar full. The exact comparison needs a slider whose value
    // stops at 1, since a value slightly above would not match.
    if (op->progress() >= 0.9f && value == 1.0f) op->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

namespace {
const engine::Registration<Game_Dailogue> kRegistration([] {
  using G = Game_Dailogue;
  return engine::ClassBuilder<G>("Game_Dailogue")
      .staticField("checkTarget", &G::checkTarget)
      .staticField("checkPoints", &G::checkPoints)
      .field("load", &G::load)
      .field("filling", &G::filling)
      .field("loadingSlider", &G::loadingSlider)
      .field("loadingText", &G::loadingText)
      .field("checkDino_Selection_ZR", &G::checkDino_Selection_ZR)
      .field("checkGorilla_Selection_ZR", &G::checkGorilla_Selection_ZR)
      .field("checkSnake_Selection_ZR", &G::checkSnake_Selection_ZR)
      .field("canvasCamera", &G::canvasCamera)
      .field("UIcanvas", &G::UIcanvas)
      .field("ScoreBar", &G::ScoreBar)
      .field("StaminaBar", &G::StaminaBar)
      .field("Controls", &G::Controls)
      .field("PauseButton", &G::PauseButton)
      .field("CameraButton", &G::CameraButton)
      .field("pointsBar", &G::pointsBar)
      .field("levelingBar", &G::levelingBar)
      .field("infoButton", &G::infoButton)
      .field("messageText", &G::messageText)
      .field("failReason", &G::failReason)
      .field("miniMap", &G::miniMap)
      .field("HealthBar", &G::HealthBar)
      .field("dinoStamina", &G::dinoStamina)
      .field("dinoBar", &G::dinoBar)
      .field("gorillaStamina", &G::gorillaStamina)
      .field("gorillaBar", &G::gorillaBar)
      .field("snakeStamina", &G::snakeStamina)
      .field("snakeBar", &G::snakeBar)
      .field("CompletePanel", &G::CompletePanel)
      .field("FailedPanel", &G::FailedPanel)
      .field("PausePanel", &G::PausePanel)
      .field("leveling", &G::leveling)
      .field("targets", &G::targets)
      .field("checkTargets", &G::checkTargets)
      .field("pedestriansText", &G::pedestriansText)
      .field("animalsText", &G::animalsText)
      .field("totalTargetText", &G::totalTargetText)
      .field("totalTarget1Text", &G::totalTarget1Text)
      .field("busesCountText", &G::busesCountText)
      .field("buildingsCountText", &G::buildingsCountText)
      .field("pointsText", &G::pointsText)
      .op("ClearUI", &G::ClearUI)
      .op("ShowUI", &G::ShowUI)
      .op("Pause_btn", &G::Pause_btn)
      .op("DailoguePause", &G::DailoguePause)
      .op("Resume_btn", &G::Resume_btn)
      .op("Restart", &G::Restart)
      .op("Btn_Main", &G::Btn_Main)
      .op("checkSuccess", &G::checkSuccess)
      .op("Complete", &G::Complete)
      .op("Failed", &G::Failed)
      .op("Btn_Next", &G::Btn_Next)
      .op("dinoNextButton", &G::dinoNextButton)
      .op("gorillaNextButton", &G::gorillaNextButton)
      .op("snakeNextButton", &G::snakeNextButton)
      .op("dinoLeveling", &G::dinoLeveling)
      .op("gorillaLeveling", &G::gorillaLeveling)
      .op("snakeLeveling", &G::snakeLeveling)
      .op("LoadScene", &G::LoadScene)
      .op("LoadScene2", &G::LoadScene2)
      .op("LoadScene1", &G::LoadScene1)
      .build();
});
}  // namespace
