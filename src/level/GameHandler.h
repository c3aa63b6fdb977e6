#pragma once

#include "level/Game_Dailogue.h"
#include "platform/core/run_state.h"

// The in-level controller: a dialogue controller of its own HUD references that clears the
// level's score at start, shows the running score and the level, and triggers success once the
// eating targets are met in challenge mode. It does not register as the scene's instance.
class GameHandler : public Game_Dailogue {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    int currentscore = 0;  // the floor of Globalscript::Score, refreshed every frame
  };
  static constexpr engine::RunValue<&Statics::currentscore> currentscore{};

  engine::Ref<engine::Text> SText;  // running score
  engine::Ref<engine::Text> Level;  // level number

  void awake() override {}
  void start() override;
  void update() override;

  /// Success by eating: the celebration, the HUD cleared, and `success` three seconds later.
  void ScoreChecker();
  /// Runs Complete on this object.
  void success();

 private:
  /// The level the HUD shows: the chosen kind's current level (the dinosaur's when none is chosen).
  int shownLevel();
};
