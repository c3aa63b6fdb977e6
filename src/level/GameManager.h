#pragma once

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

// The game-flow manager of a level: it holds time still behind the play button half a second
// into the level, ends the level after the animal's death, and every `TimeDelay` seconds of
// play takes a break behind the rating panel or the advertisement panel, with a countdown.
class GameManager : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<GameManager> instance;  // the scene's manager; null once destroyed
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};

  engine::Ref<engine::GameObject> PlayButton;   // shown when time stops at level start
  float TimeDelay = 90;                         // seconds of play between breaks
  engine::Ref<engine::GameObject> TimerParent;  // the countdown, shown in the last 5 seconds
  engine::Ref<engine::Text> TimerTxt;           // 5, 4, 3, 2, 1
  engine::Ref<engine::Image> TimerImg;          // empties with the countdown
  engine::Ref<engine::GameObject> Controls;     // hidden during a break
  engine::Ref<engine::GameObject> Rate;         // the rating panel
  engine::Ref<engine::GameObject> CAdd;         // the advertisement panel
  bool GamePlayed = false;                      // the play button was pressed

  void awake() override;
  void start() override;
  void update() override;

  void StartGame();
  void OnFailAfter(float seconds);
  void OnFail();
  /// The rating panel: rate opens the game's store page; both buttons bring play back.
  void OnRate();
  void OnLater();
  void closeRate();
  void closeCAdds();
  /// Where the advertising layer shows its own ad behind the advertisement panel.
  void ShowAltAdds() {}

  /// Seconds of play counted towards the next break.
  float breakClock() const { return elapsed_; }

 private:
  engine::Routine gate();
  bool breakHeld() const;
  void showCountdown(float remaining);
  void takeBreak();
  void resume();

  engine::Ref<engine::GameObject> statementPanel_;  // the level's mission panel, found at start
  float elapsed_ = 0;     // game seconds of play since the last break
  bool onBreak_ = false;  // a break panel is up
};
