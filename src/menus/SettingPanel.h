#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/core/run_state.h"

// The settings panel: all sound off and on, and the rendering quality. Sound off is global: the
// audio system's master mute silences every source in every scene until sound is back on.
class SettingPanel : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    bool issound = false;  // sound is switched off (process-wide)
    bool ismusic = false;  // music flag; nothing reads it
  };
  static constexpr engine::RunValue<&Statics::issound> issound{};
  static constexpr engine::RunValue<&Statics::ismusic> ismusic{};

  engine::Ref<engine::GameObject> soundON;   // the control lit while sound is on
  engine::Ref<engine::GameObject> soundOFF;  // the control lit while sound is off

  /// Puts the saved "Sound" choice into effect: with sound saved as off, the game is silent
  /// and the panel shows it off. Called when the game starts.
  static void applySavedSound(engine::World& world);

  void awake() override;
  void onEnable() override;

  void Soundfun();
  void Musicfun();
  /// Logs `num` and selects the device's quality level `num`.
  void QualityFun(int num);

 private:
  void showSoundState();
};
