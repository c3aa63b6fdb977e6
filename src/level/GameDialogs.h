#pragma once

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

// The game-flow dialogs of a level: the failure dialog after the animal's death, shown once.
class GameDialogs : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<GameDialogs> instance;  // the scene's dialogs; null once destroyed
    bool isGameOver = false;  // the failure dialog was shown in this scene
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};
  static constexpr engine::RunValue<&Statics::isGameOver> isGameOver{};

  engine::Ref<engine::GameObject> mobileControls, GameControls, PauseBtn, failedPanel;
  engine::ClipRef lvlFail;  // played once when the dialog opens
  bool diaCalled = false;   // the failure dialog has been shown

  void awake() override;
  /// Stops the main camera's music, and the first time shows the failure dialog and stops time.
  void Dia_Failed();
  /// Hides the on-screen controls and the pause button.
  void ClearUI();
  /// Shows them again (after a break of the game-flow manager).
  void ShowUI();
};
