/*
 * Records one animal kind in three saved flags and, after a timed wait, swaps the screen to that
 * kind's panel and stage. Enabling the component stores the dinosaur as the default, a pick
 * overwrites all three flags, and nextButton hides the kind panel and schedules waitload. The
 * flags in the store are the link between these steps: waitload is told nothing and reads them
 * again, so the values at the end of the wait decide.
 */
#include "menus/selectionMode.h"

#include <string>

#include "menus/MainScript_ZR.h"
#include "menus/shown.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace {

// Only the first two objects of each group take part: the kind's panel and its stage.
void setShown(const std::vector<engine::Ref<engine::GameObject>>& pair, bool shown) {
  // The leading :: is needed: in this namespace the plain name finds this pair version first and
  // hides the single-object one.
  for (size_t i = 0; i < pair.size() && i < 2; ++i) ::setShown(pair[i], shown);
}

}  // namespace

void selectionMode::onEnable() {
  MainScript_ZR::score = world().store().getInt(keys::kScore);
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);
  writeModes(1, 0, 0);  // going on without a pick takes the dinosaur
}

void selectionMode::Dino_Selection_ZR() {
  playClick();
  writeModes(1, 0, 0);
}

void selectionMode::Gorilla_Selection_ZR() {
  playClick();
  writeModes(0, 1, 0);
}

void selectionMode::Snake_Selection_ZR() {
  playClick();
  writeModes(0, 0, 1);
}

void selectionMode::nextButton() {
  playClick();
  setShown(modeSelection, false);
  auto& store = world().store();
  for (std::string_view flag : {keys::kDinoMode, keys::kGorillaMode, keys::kSnakeMode}) {
    if (store.getInt(flag) != 1) continue;
    setShown(loadingadpanal, true);
    invoke("waitload", kLoadingWait);  // fires although this panel is hidden now
  }
}

// Three zeros mean no kind is chosen, the state in which selectionPanels leaves the environment
// screen up.
void selectionMode::backButton() {
  playClick();
  setShown(modeSelection, false);
  setShown(envSelection, true);
  writeModes(0, 0, 0);
}

// The three checks are not exclusive: were two flags at 1, the later block would undo the earlier,
// so dinosaur and snake together end on the snake.
void selectionMode::waitload() {
  auto& store = world().store();
  if (store.getInt(keys::kDinoMode) == 1) {
    setShown(dinoMode, true);
    setShown(loadingadpanal, false);
    setShown(gorillaMode, false);
    setShown(snakeMode, false);
  }
  if (store.getInt(keys::kGorillaMode) == 1) {
    setShown(modeSelection, false);
    setShown(dinoMode, false);
    setShown(gorillaMode, true);
    setShown(loadingadpanal, false);
    setShown(snakeMode, false);
  }
  if (store.getInt(keys::kSnakeMode) == 1) {
    setShown(modeSelection, false);
    setShown(dinoMode, false);
    setShown(gorillaMode, false);
    setShown(loadingadpanal, false);
    setShown(snakeMode, true);
  }
}

// Writes all three so that an earlier pick cannot linger: going from gorilla to snake turns 0, 1,
// 0 into 0, 0, 1.
void selectionMode::writeModes(int dino, int gorilla, int snake) {
  auto& store = world().store();
  store.setInt(keys::kDinoMode, dino);
  store.setInt(keys::kGorillaMode, gorilla);
  store.setInt(keys::kSnakeMode, snake);
}

void selectionMode::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<selectionMode> kRegistration([] {
  using M = selectionMode;
  return engine::ClassBuilder<M>("selectionMode")
      .field("dinoMode", &M::dinoMode)
      .field("gorillaMode", &M::gorillaMode)
      .field("snakeMode", &M::snakeMode)
      .field("modeSelection", &M::modeSelection)
      .field("envSelection", &M::envSelection)
      .field("loadingadpanal", &M::loadingadpanal)
      .field("coinsText", &M::coinsText)
      .op("Dino_Selection_ZR", &M::Dino_Selection_ZR)
      .op("Gorilla_Selection_ZR", &M::Gorilla_Selection_ZR)
      .op("Snake_Selection_ZR", &M::Snake_Selection_ZR)
      .op("nextButton", &M::nextButton)
      .op("backButton", &M::backButton)
      .op("waitload", &M::waitload)
      .build();
});
}  // namespace
