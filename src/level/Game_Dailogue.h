#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/scenes.h"
#include "platform/core/run_state.h"
#include "state/saved_keys.h"

// The gameplay scene's dialogue controller: the HUD, the panels, the loading overlay and the
// mission widgets, the per-level set-up it runs at start, and the panel operations that buttons
// and other components call (pause, resume, restart, main menu, results, next level).
class Game_Dailogue : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<Game_Dailogue> instance;  // the scene's dialogue controller; null once destroyed
    bool checkTarget = false;  // the level's eating targets are met
    bool checkPoints = false;  // a building fell with the points bar full; nothing reads it
    int banked_ = 0;  // coins already banked from this level's running score by free-mode pauses
    bool resultShown_ = false;  // the completion or the failure panel has opened in this level
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};
  static constexpr engine::RunValue<&Statics::checkTarget> checkTarget{};
  static constexpr engine::RunValue<&Statics::checkPoints> checkPoints{};

  // Loading overlay of the city loaders.
  engine::Ref<engine::GameObject> load;
  engine::Ref<engine::Image> filling;
  std::shared_ptr<engine::AsyncLoad> asyn;  // the running asynchronous load
  // Loading bar of the loader to the selection scene.
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Text> loadingText;
  // Per-kind scene roots, activated at wake-up for the chosen kind.
  engine::Ref<engine::GameObject> checkDino_Selection_ZR, checkGorilla_Selection_ZR, checkSnake_Selection_ZR;
  engine::Ref<engine::GameObject> canvasCamera, UIcanvas;
  // HUD.
  engine::Ref<engine::GameObject> ScoreBar, StaminaBar, Controls, PauseButton, CameraButton, pointsBar, levelingBar,
      infoButton, messageText, miniMap;
  engine::Ref<engine::Image> HealthBar;  // attack energy in challenge mode, fill 0..1
  // HUD sprites per kind, copied into the stamina bar and the health bar at start.
  engine::Ref<engine::Image> dinoStamina, dinoBar, gorillaStamina, gorillaBar, snakeStamina, snakeBar;
  engine::Ref<engine::GameObject> CompletePanel, FailedPanel, PausePanel;
  engine::Ref<engine::Text> failReason;  // the failure panel's line saying what happened
  engine::ClipRef Buttonsound;  // played once by restart, main menu and next
  // Mission widgets.
  std::vector<engine::Ref<engine::GameObject>> leveling;      // mission-target groups in the city
  std::vector<engine::Ref<engine::GameObject>> targets;       // HUD counters: animals, pedestrians, buses, buildings
  std::vector<engine::Ref<engine::GameObject>> checkTargets;  // HUD rows of the first and second target
  engine::Ref<engine::Text> pedestriansText, animalsText, totalTargetText, totalTarget1Text, busesCountText,
      buildingsCountText, pointsText;

  void awake() override;
  void start() override;

  // HUD and pause.
  void ClearUI();
  void ShowUI();
  void Pause_btn();
  void DailoguePause();
  void Resume_btn();
  void Restart();
  void Btn_Main();
  // Results and progression.
  void checkSuccess();
  void Complete();
  void Failed();
  void Btn_Next();
  void dinoNextButton();
  void gorillaNextButton();
  void snakeNextButton();
  // Per-level set-up.
  void dinoLeveling();
  void gorillaLeveling();
  void snakeLeveling();
  // Loaders: the first city, the second city, the selection scene.
  void LoadScene();
  void LoadScene2();
  void LoadScene1();

  /// A new level: nothing of it banked or paid yet, and no result shown.
  static void beginLevel();
  /// Whether the level has shown its result: the completion or the failure panel.
  static bool resultShown() { return resultShown_; }
  /// Claims the level's result for the caller: true the first time in a level. After that it is
  /// false and the caller shows nothing, since the first result stands.
  static bool claimResult();

 private:
  void setUpLevel(keys::Kind kind);
  void nextLevel(keys::Kind kind);
  void loadChosenCity();
  void playButtonSound();
  engine::Routine loadCity(int sceneIndex);
  engine::Routine loadSelection();

  static constexpr engine::RunValue<&Statics::banked_> banked_{};
  static constexpr engine::RunValue<&Statics::resultShown_> resultShown_{};
};
