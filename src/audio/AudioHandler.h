#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/run_state.h"

// The sound catalogue of a scene: one audio source per gameplay sound, all on this object,
// played by name. Starting a sound that still plays restarts it, so each sound has one voice.
class AudioHandler : public engine::Component {
 public:
  using Clip = engine::ClipRef;
  using Source = engine::Ref<engine::AudioSource>;

  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    AudioHandler* instance = nullptr;  // the most recently created catalogue; null once it is destroyed
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};

  // Clips, set by the scene.
  Clip DinosaurSound, bgMusic, buttonClick, horn, Failed, Complete, woodenclip, StreetLightsClip, BarrelClip,
      MetalFenceClip, MailBoxClip, BrickWallCollisionClip, Loading_Sound, GasCylinder, TreeClip, CarCollisonClip,
      HouseCollisionClip, Polesoundclip, Helpsound, SoundFemale;

  // Sources, made by the catalogue when it is created.
  Source DinsaurSoundSource, bgMusicAudioSource, buttonClickSource, HornClickSource, FailedClickSource,
      CompleteClickSource, WoodenClipSource, StreetLightSource, BarrelClipSource, MetalFenceSource, MailBoxSource,
      BrickWallCollisionSource, LoadingSoundSource, Gascylindersource, Treesoundsource, CarsoundSource,
      HousesoundSource, PoleSource, HelpSource, FemalesoundSource;

  void awake() override;
  void onDestroy() override;

  /// Adds a source to this object with these settings.
  engine::AudioSource* getAudioSource(Clip clip, bool loop, bool playAwake, float vol);
  /// Sets the clip field called `field` ("MetalFenceClip", ...); false for no such field.
  bool setClip(std::string_view field, Clip clip);

  /// -2 stops the music, -1 plays it from the beginning, anything else does nothing.
  void playMusic(int animation);
  void PlayRaorSound();
  void playButtonClickSound();
  void playHornClickSound();
  void playFailSound();
  void playCompleteSound();
  void playwoodenclipSound();
  void playStreetLightsSound();
  void playBarrelClipSound();
  void playMetalFenceSound();
  void playMailBoxSound();
  void playBrickWallCollisionSound();
  void playLoadingSound();
  void PlayGasCylinderSound();
  void PlayTreesound();
  void PlayCarsounds();
  void playHousesounds();
  void PlayPolesound();
  void PlayHelp();
  void PlayFemaleSound();
};
