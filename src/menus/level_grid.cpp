#include "menus/level_grid.h"

#include <algorithm>

#include "menus/MainScript_ZR.h"
#include "menus/shown.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

namespace {

constexpr int kFreeModeLevel = 10;     // free mode opens once this many levels are open
constexpr float kCameraFlight = 1.0f;  // seconds

void hideFirstChild(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get(); o && !o->children().empty()) o->children().front()->setActive(false);
}

}  // namespace

// Level 1 is always open, whatever an edited save holds.
int LevelGrid::levelLock() const { return std::max(world().store().getInt(kind_->levelLock), 1); }

LevelGrid::LevelState LevelGrid::stateOf(int n, int levelLock) {
  levelLock = std::max(levelLock, 1);
  if (n < levelLock) return LevelState::Completed;
  return n == levelLock || n == 1 ? LevelState::Open : LevelState::Locked;
}

std::string LevelGrid::lockedReason(int n, int levelLock) {
  levelLock = std::max(levelLock, 1);
  std::string first = n - 1 > levelLock ? "LEVELS " + std::to_string(levelLock) + " TO " + std::to_string(n - 1)
                                        : "LEVEL " + std::to_string(levelLock);
  return "LEVEL " + std::to_string(n) + " IS LOCKED: COMPLETE " + first + " FIRST";
}

LevelGrid::LevelState LevelGrid::levelState(int n) const { return stateOf(n, levelLock()); }

void LevelGrid::openFirstLevel(engine::KeyValueStore& store, const Kind& kind) {
  // Below 1 (absent, or negative in an edited save) is a first visit, which opens level 1.
  if (store.getInt(kind.levelLock) <= 0) store.setInt(kind.levelLock, 1);
  if (store.getInt(kind.currentLevel) == 0) store.setInt(kind.currentLevel, 1);
}

void LevelGrid::recordStart(engine::KeyValueStore& store, const Kind& kind, int n) {
  store.setInt(kind.currentLevel, n);
  kind.lastStarted() = n;
}

void LevelGrid::awake() {
  auto& store = world().store();
  const int cards = static_cast<int>(levelsContent.size());
  // Below 1 (absent, or negative in an edited save) is a first visit, which opens level 1.
  int lock = std::max(store.getInt(kind_->levelLock), 0);

  if (lock >= kFreeModeLevel) {
    if (engine::GameObject* control = freemode.get())
      if (auto* button = control->getComponent<engine::Button>()) button->interactable = true;
    hideFirstChild(freemode);
    kind_->checkFreeMode() = true;
  } else {
    kind_->checkFreeMode() = false;
  }
  if (kind_->writesDebugLines) debugLog("check" + std::to_string(lock));

  // The keys should name an open card; values from elsewhere are kept on the cards there are.
  index = store.getInt(kind_->currentLevel) - (lock > 0 ? 1 : 0);
  index = std::clamp(index, 0, std::max(cards - 1, 0));
  showCard(index, true);

  MainScript_ZR::score = store.getInt(keys::kScore);
  if (engine::Text* text = scoretext.get()) text->text = std::to_string(MainScript_ZR::score);

  openFirstLevel(store, *kind_);

  for (int i = 0; i < cards && i < levelLock(); ++i) hideFirstChild(levelsContent[static_cast<size_t>(i)]);
  cameraMove();
}

void LevelGrid::ClickLeft() { page(-1); }

void LevelGrid::ClickRight() { page(+1); }

void LevelGrid::page(int step) {
  click(buttonSound1);
  const int cards = static_cast<int>(levelsContent.size());
  if (cards == 0) return;
  showCard(index, false);
  hideLockedNote();  // the line was about the card that makes way
  index += step;
  if (index < 0) index = cards - 1;
  if (index >= cards) index = 0;
  showControls(levelLock() >= index + 1);
  showCard(index, true);
  cameraMove();
}

void LevelGrid::unlockSelectButton() {
  click(buttonSound1);
  // The card on show makes way, so that the one shown is the one PLAY starts.
  showCard(index, false);
  index = std::clamp(levelLock() - 1, 0, std::max(static_cast<int>(levelsContent.size()) - 1, 0));
  debugLog(std::to_string(index));
  showCard(index, true);
  showControls(true);
  cameraMove();
}

void LevelGrid::playButton() {
  Levels(index + 1);
  if (kind_->writesDebugLines) debugLog("check level" + std::to_string(index));
}

void LevelGrid::Levels(int n) {
  // Only a level that has a card can start: a stray argument writes nothing.
  if (pressed || n < 1 || n > static_cast<int>(levelsContent.size())) return;
  if (levelLock() < n) {
    sayLocked(n);  // still no click and no key written
    return;
  }
  pressed = true;
  click(buttonSound);
  recordStart(world().store(), *kind_, n);
  setShown(loadingPannel, true);
  startCityLoads();
}

void LevelGrid::freeMode() {
  if (!kind_->checkFreeMode()) {
    setShown(showMessage, true);
    return;
  }
  world().store().setInt(keys::kFreeMode, 1);
  world().store().setInt(keys::kChallengeMode, 0);
  setShown(loadingPannel, true);
  startCityLoads();
}

void LevelGrid::ChallengeMode() {
  world().store().setInt(keys::kChallengeMode, 1);
  world().store().setInt(keys::kFreeMode, 0);
}

void LevelGrid::ButtonBack() {
  click(buttonSound);
  world().loadScene(world().activeSceneIndex() - 1);
}

void LevelGrid::Mode_Back() {}

void LevelGrid::cameraMove() {
  engine::GameObject* camera = mCam.get();
  auto* tweens = world().system<engine::TweenSystem>();
  if (!camera || !tweens || index < 0) return;
  const auto i = static_cast<size_t>(index);
  if (i < pos.size()) tweens->moveLocal(*camera, pos[i], kCameraFlight, engine::Ease::Linear);
  if (i < rot.size()) tweens->rotateLocal(*camera, {rot[i].x, rot[i].y, rot[i].z}, kCameraFlight, engine::Ease::Linear);
}

void LevelGrid::LoadScene() { startRoutine(loading(catalogue::cities()[0].scene)); }

void LevelGrid::LoadScene1() { startRoutine(loading(catalogue::cities()[1].scene)); }

void LevelGrid::startCityLoads() {
  auto& store = world().store();
  std::vector<const catalogue::City*> chosen = catalogue::flaggedCities(store);
  if (chosen.empty()) {
    // No city was recorded on the way here: play in the first city rather than wait under the
    // loading panel for ever, and record it so that the level's own loaders agree.
    world().log().write("level", "no city chosen; starting the first city");
    catalogue::chooseCity(store, catalogue::cities().front());
    chosen.push_back(&catalogue::cities().front());
  }
  for (const catalogue::City* city : chosen) startRoutine(loading(city->scene));
}

engine::Routine LevelGrid::loading(int buildIndex) {
  world().time().setTimeScale(1);
  setShown(loadingPannel, true);
  std::shared_ptr<engine::AsyncLoad> load = world().loadSceneAsync(buildIndex);
  asyn = load;
  if (!load) co_return;
  load->allowSceneActivation = false;
  // The bar follows the load up to 0.9, then shows full while the new scene takes over.
  while (!load->isDone()) {
    if (engine::Image* bar = filling.get()) bar->setFillAmount(load->progress());
    if (load->progress() >= 0.9f) {
      if (engine::Image* bar = filling.get()) bar->setFillAmount(1);
      load->allowSceneActivation = true;
    }
    co_await engine::NextFrame{};
  }
}

void LevelGrid::sayLocked(int n) {
  if (engine::Text* text = lockedText.get()) text->text = lockedReason(n, levelLock());
  setShown(lockedNote, true);
  cancelInvoke("hideLockedNote");
  invoke("hideLockedNote", kLockedNoteSeconds);
}

void LevelGrid::hideLockedNote() { setShown(lockedNote, false); }

void LevelGrid::showCard(int card, bool shown) {
  if (card >= 0 && card < static_cast<int>(levelsContent.size()))
    setShown(levelsContent[static_cast<size_t>(card)], shown);
}

void LevelGrid::showControls(bool open) {
  for (size_t i = 0; i < Buttons.size() && i < 4; ++i) setShown(Buttons[i], (i < 2) == open);
}

void LevelGrid::click(const engine::ClipRef& clip) {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(clip);
}
