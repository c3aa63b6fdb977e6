/*
 * Takes the player's pick of one of two cities and records it after a wait. A pick moves the
 * highlight and swaps the next control on show; next11 or next22 then puts up the loading panel
 * and schedules its end, where endWait switches to the kind panel and writes the city's flag.
 * nextButton is the other way on and goes by the flags already saved, which start has cleared.
 */
#include "menus/Env_Selection_ZR.h"

#include <string>

#include "menus/MainScript_ZR.h"
#include "menus/shown.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

void Env_Selection_ZR::start() {
  auto& store = world().store();
  // Refreshes the balance shared with the other screens from the saved one before it is shown.
  MainScript_ZR::score = store.getInt(keys::kScore);
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);
  // Nothing is recorded until a city's wait is over.
  for (const catalogue::City& city : catalogue::cities()) store.setInt(city.flag, 0);
}

void Env_Selection_ZR::ENV1Selection() {
  playClick();
  highlight(0);
}

void Env_Selection_ZR::ENV2Selection() {
  playClick();
  highlight(1);
}

void Env_Selection_ZR::next11() {
  playClick();
  setShown(loading_panal, true);
  // The name matches the op registered below, so renaming one means renaming the other.
  invoke("loadingadpanal", kLoadingWait);
}

void Env_Selection_ZR::next22() {
  playClick();
  setShown(loading_panal, true);
  invoke("loadingadpanal1", kLoadingWait);
}

void Env_Selection_ZR::backButton() {
  playClick();
  // Relies on the scene order: the previous screen's scene sits one index below this one.
  world().loadScene(world().activeSceneIndex() - 1);
}

void Env_Selection_ZR::nextButton() {
  playClick();
  auto& store = world().store();
  const auto& cities = catalogue::cities();
  bool firstCity = store.getInt(cities[0].flag) == 1;
  if (firstCity) moveOn();
  if (store.getInt(cities[1].flag) == 0) {
    // Moving on with no city recorded takes the first one, so that the level grid has a city to load.
    if (!firstCity && catalogue::flaggedCities(store).empty()) catalogue::chooseCity(store, cities[0]);
    moveOn();
  }
}

void Env_Selection_ZR::loadingadpanal() { endWait(0); }

void Env_Selection_ZR::loadingadpanal1() { endWait(1); }

// Both waits end here. The city number is an index into the catalogue; the callers pass 0 or 1.
void Env_Selection_ZR::endWait(int city) {
  setShown(loading_panal, false);
  moveOn();
  // The first city's highlight is on for the next visit, whichever was chosen; each city's next
  // control stays as the last pick left it.
  if (GLOW.size() > 0) setShown(GLOW[0], true);
  if (GLOW.size() > 1) setShown(GLOW[1], false);
  catalogue::chooseCity(world().store(), catalogue::cities()[static_cast<size_t>(city)]);
}

// With city 1, GLOW[0] and next go off while GLOW[1] and next1 come on. The size checks let a
// scene list fewer than two highlights.
void Env_Selection_ZR::highlight(int city) {
  if (GLOW.size() > 0) setShown(GLOW[0], city == 0);
  if (GLOW.size() > 1) setShown(GLOW[1], city == 1);
  setShown(next, city == 0);
  setShown(next1, city == 1);
}

void Env_Selection_ZR::moveOn() {
  setShown(modeSelection, true);
  setShown(envSelection, false);
}

void Env_Selection_ZR::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<Env_Selection_ZR> kRegistration([] {
  using E = Env_Selection_ZR;
  return engine::ClassBuilder<E>("Env_Selection_ZR")
      .field("envSelection", &E::envSelection)
      .field("modeSelection", &E::modeSelection)
      .field("GLOW", &E::GLOW)
      .field("next", &E::next)
      .field("next1", &E::next1)
      .field("loading_panal", &E::loading_panal)
      .field("coinsText", &E::coinsText)
      .op("ENV1Selection", &E::ENV1Selection)
      .op("ENV2Selection", &E::ENV2Selection)
      .op("next11", &E::next11)
      .op("next22", &E::next22)
      .op("backButton", &E::backButton)
      .op("nextButton", &E::nextButton)
      .op("loadingadpanal", &E::loadingadpanal)
      .op("loadingadpanal1", &E::loadingadpanal1)
      .build();
});
}  // namespace
