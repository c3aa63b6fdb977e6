/*
 * Runs the score display and the win by eating. Start clears the score, the earnings and the
 * target flags; each update then copies the floored score to the HUD and watches checkTarget. Once
 * that is set in challenge mode, ScoreChecker celebrates and Complete follows three seconds later.
 */
#include "level/GameHandler.h"

#include <cmath>
#include <string>

#include "state/level_earnings.h"
#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

void GameHandler::start() {
  currentscore = 0;
  Globalscript::Score = 0;
  state::earnings() = {};
  checkTarget = false;
  checkPoints = false;
  // The banked coins must restart with the score: 50 left over would keep the first 50 new points
  // from being banked.
  beginLevel();
  if (Level) Level->text = std::to_string(shownLevel());
}

int GameHandler::shownLevel() {
  // The chosen kind's own level: a gorilla or snake level used to show the dinosaur's key.
  engine::World& w = world();
  // If more than one kind is on, the first in kKinds order wins.
  for (keys::Kind kind : level::kKinds)
    if (level::kindOn(w, kind)) return level::currentLevel(w, kind);
  return level::currentLevel(w, keys::Kind::Dino);
}

void GameHandler::update() {
  currentscore = static_cast<int>(std::floor(Globalscript::Score));
  if (SText) SText->text = std::to_string(currentscore);
  if (checkTarget && level::challengeMode(world())) ScoreChecker();
}

void GameHandler::ScoreChecker() {
  engine::World& w = world();
  for (keys::Kind kind : level::kKinds)
    if (level::kindOn(w, kind)) level::celebrate(kind);
  // Cleared before the wait, or update would celebrate and queue success again on the next frame.
  checkTarget = false;
  checkPoints = false;
  ClearUI();
  invoke("success", 3);
}

void GameHandler::success() { Complete(); }

namespace {
const engine::Registration<GameHandler> kRegistration([] {
  return engine::ClassBuilder<GameHandler>("GameHandler")
      .inherits<Game_Dailogue>()
      .staticField("currentscore", &GameHandler::currentscore)
      .field("SText", &GameHandler::SText)
      .field("Level", &GameHandler::Level)
      .op("ScoreChecker", &GameHandler::ScoreChecker)
      .op("success", &GameHandler::success)
      .build();
});
}  // namespace
