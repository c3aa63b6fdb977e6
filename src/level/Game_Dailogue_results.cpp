// The results of a level: the success check, completion, failure and the next-level buttons.
#include <string>
#include <vector>

#include "level/GameHandler.h"
#include "level/Game_Dailogue.h"
#include "state/level_earnings.h"
#include "level/level_kinds.h"
#include "level/rotateCamera.h"
#include "platform/services/analytics.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/catalogue.h"
#include "state/menu_values.h"

using level::show;

namespace {

/// Logs the result with the level being played (the kind's current-level key): the level picked
/// on the grid is another one after Next, and none at all in a demo.
void logResult(engine::World& world, const std::string& label, keys::Kind kind) {
  if (auto* analytics = world.system<engine::AnalyticsLogger>())
    analytics->logEvent(label + "_Success_Level" + std::to_string(level::currentLevel(world, kind)));
}

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

void Game_Dailogue::checkSuccess() {
  if (Globalscript::busesCount < Globalscript::totalTarget || Globalscript::buildingsCount < Globalscript::totalTarget1)
    return;
  engine::World& w = world();
  for (keys::Kind kind : level::kKinds)
    if (level::kindOn(w, kind)) level::celebrate(kind);
  ClearUI();
  invoke("Complete", 3);
}

void Game_Dailogue::Complete() {
  // The first result of a level stands: once the failure panel is up, or the completion has run
  // by the other road to success (a bus falls while the eating target is met), this does nothing.
  if (!claimResult()) return;
  engine::World& w = world();
  // What the panel shows is settled before it opens: the coins this level adds and what they
  // were paid for.
  const int before = w.store().getInt(keys::kScore);
  const int after = level::addCoins(before, GameHandler::currentscore);
  state::LevelResult& result = state::lastResult();
  result.paid = after - before;
  result.balance = after;
  result.lines = state::paidLines(state::earnings(), result.paid);
  w.time().setTimeScale(0.3f);
  show(CompletePanel.get(), true);
  show(canvasCamera.get(), true);
  show(UIcanvas.get(), false);
  rotateCamera::cameraCheck = true;
  // The unlock and the coins are saved in one commit: a crash between them would keep one
  // without the other.
  std::vector<engine::IntWrite> writes;
  for (keys::Kind kind : level::kKinds) {
    if (!level::kindOn(w, kind)) continue;
    logResult(w, catalogue::kind(kind).successEvent, kind);
    int lock = w.store().getInt(keys::levelLock(kind));
    if (level::currentLevel(w, kind) == lock && lock <= 9) writes.emplace_back(keys::levelLock(kind), lock + 1);
  }
  writes.emplace_back(keys::kScore, after);
  w.store().setInts(writes);
}

void Game_Dailogue::Failed() {
  // A failure after the completion panel (or a second one) changes nothing: the first result stands.
  if (!claimResult()) return;
  engine::World& w = world();
  w.time().setTimeScale(0);
  show(FailedPanel.get(), true);
  for (keys::Kind kind : level::kKinds)
    if (level::kindOn(w, kind)) logResult(w, catalogue::kind(kind).failEvent, kind);
}

void Game_Dailogue::Btn_Next() {
  show(CompletePanel.get(), false);
  show(UIcanvas.get(), true);
  engine::World& w = world();
  if (level::kindOn(w, keys::Kind::Dino)) dinoNextButton();
  if (level::kindOn(w, keys::Kind::Gorilla)) gorillaNextButton();
  if (level::kindOn(w, keys::Kind::Snake)) snakeNextButton();
}

void Game_Dailogue::dinoNextButton() { nextLevel(keys::Kind::Dino); }
void Game_Dailogue::gorillaNextButton() { nextLevel(keys::Kind::Gorilla); }
void Game_Dailogue::snakeNextButton() { nextLevel(keys::Kind::Snake); }

void Game_Dailogue::nextLevel(keys::Kind kind) {
  engine::World& w = world();
  engine::KeyValueStore& store = w.store();
  w.time().setTimeScale(1);
  playButtonSound();
  ++Globalscript::currentlevel;
  if (++Globalscript::spawnPonits >= 9) Globalscript::spawnPonits = 0;

  std::string_view levelKey = keys::currentLevel(kind);
  if (store.getInt(levelKey) == 10) {
    // After the last level: a random one of the first nine, never an offer.
    store.setInt(levelKey, w.random().range(1, 10));
    loadChosenCity();
    return;
  }
  store.setInt(levelKey, store.getInt(levelKey) + 1);

  int coins = store.getInt(keys::kScore);
  int offer = 0;
  if (kind == keys::Kind::Dino) {
    // Dinosaur n is offered when not owned and the coins lie in its band; the seventh reads
    // the coins as the menu last showed them.
    struct Band {
      int lo, hi;
    };
    const Band bands[] = {{501, 2999}, {3001, 7999}, {8001, 11999}, {12001, 17999}, {18001, 23999}, {24001, 29999}};
    for (int n = 1; n <= 7 && !offer; ++n) {
      if (store.getInt(keys::selectedHorse(n)) == 1) continue;
      bool holds = n <= 6 ? inRange(coins, bands[n - 1].lo, bands[n - 1].hi) : state::menuValues().score >= 30001;
      if (holds) offer = n;
    }
    if (offer) state::checkAnimal(keys::Kind::Dino) = offer;
  } else {
    bool snake = kind == keys::Kind::Snake;
    auto price = [&](int i) { return store.getInt(snake ? keys::snakePrice(i) : keys::gorillaPrice(i)); };
    if (price(1) != 0 && inRange(coins, 1001, 9999)) offer = 1;
    else if (price(2) != 0 && coins >= 10001) offer = 2;
    if (offer) state::checkAnimal(kind) = offer;
  }
  if (offer) {
    LoadScene1();
    return;
  }
  loadChosenCity();
}

void Game_Dailogue::loadChosenCity() {
  std::vector<const catalogue::City*> chosen = catalogue::flaggedCities(world().store());
  // With no city recorded the first one is played, rather than leaving a dead panel.
  if (chosen.empty()) chosen.push_back(&catalogue::cities().front());
  for (const catalogue::City* city : chosen) startRoutine(loadCity(city->scene));
}
