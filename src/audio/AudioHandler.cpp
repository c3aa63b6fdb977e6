/*
 * Gives one game object a set of audio sources and plays them on request. Clips have to be in
 * their fields before awake runs, since awake builds one source from each clip and keeps a
 * reference to it. From then on the play methods use only those references, through a shared
 * helper that tolerates a source that is gone. The static instance is how other code reaches the
 * current catalogue, so awake sets it and onDestroy clears it. The registration at the end
 * publishes the sources and the play methods by name.
 */
#include "audio/AudioHandler.h"

#include <utility>

#include "platform/core/class_info.h"
#include "platform/core/object.h"

namespace {

// Looks the source up on each call instead of keeping a pointer, so a sound asked for before awake
// has run, or after its source is gone, is skipped silently.
void playSource(const AudioHandler::Source& source) {
  if (engine::AudioSource* s = source.get()) s->play();
}

}  // namespace

// Builds the sources from the clip fields as they stand now. Each source gets its own copy of the
// clip reference, so a later setClip changes the field but not the source already made.
void AudioHandler::awake() {
  // The latest catalogue to wake replaces the one before it, with no check for an earlier one.
  instance = this;
  // In this order; volumes above 1 play at full level.
  DinsaurSoundSource = getAudioSource(DinosaurSound, false, false, 2);
  // The one source made with playAwake set; at 0.2 it is also the quietest, which keeps it under
  // the effects.
  bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.2f);
  buttonClickSource = getAudioSource(buttonClick, false, false, 1);
  HornClickSource = getAudioSource(horn, false, false, 1);
  FailedClickSource = getAudioSource(Failed, false, false, 1);
  CompleteClickSource = getAudioSource(Complete, false, false, 1);
  WoodenClipSource = getAudioSource(woodenclip, false, false, 1);
  StreetLightSource = getAudioSource(StreetLightsClip, false, false, 1);
  BarrelClipSource = getAudioSource(BarrelClip, false, false, 1);
  MetalFenceSource = getAudioSource(MetalFenceClip, false, false, 3);
  MailBoxSource = getAudioSource(MailBoxClip, false, false, 1);
  BrickWallCollisionSource = getAudioSource(BrickWallCollisionClip, false, false, 3);
  // Loops like the music but does not start by itself: it waits for playLoadingSound, then
  // repeats.
  LoadingSoundSource = getAudioSource(Loading_Sound, true, false, 1);
  Gascylindersource = getAudioSource(GasCylinder, false, false, 4);
  Treesoundsource = getAudioSource(TreeClip, false, false, 2);
  CarsoundSource = getAudioSource(CarCollisonClip, false, false, 3);
  HousesoundSource = getAudioSource(HouseCollisionClip, false, false, 5);
  PoleSource = getAudioSource(Polesoundclip, false, false, 3);
  HelpSource = getAudioSource(Helpsound, false, false, 1);
  FemalesoundSource = getAudioSource(SoundFemale, false, false, 1);
  // Has to come after the music source is made, because playSource does nothing on an empty
  // reference.
  playSource(bgMusicAudioSource);
}

// Callers test the catalogue for presence before use; a destroyed one must read as absent.
void AudioHandler::onDestroy() {
  // The test matters when two catalogues overlap: if B wakes before A is destroyed, instance
  // already points to B, and clearing it for A would leave the game without sound.
  if (instance == this) instance = nullptr;
}

// Adds a new component on every call and never reuses one, so calling it twice for the same clip
// gives two independent voices. The result points to a component of this object; awake stores it
// in a Ref, not as a bare pointer.
engine::AudioSource* AudioHandler::getAudioSource(Clip clip, bool loop, bool playAwake, float vol) {
  auto& source = gameObject().addComponent<engine::AudioSource>();
  // The clip came in by value, so moving it empties only this parameter and the catalogue's own
  // field keeps its clip.
  source.clip = std::move(clip);
  source.loop = loop;
  source.playOnAwake = playAwake;
  source.volume = vol;
  return &source;
}

// Turns a field's name into a pointer to that member and assigns through it. To reach a source,
// the clip must be set before awake.
bool AudioHandler::setClip(std::string_view field, Clip clip) {
  // Built once, on the first call, and shared by all catalogues, since it holds member pointers
  // and not objects. A new clip field needs a row here or setClip will refuse its name.
  static const std::pair<std::string_view, Clip AudioHandler::*> kClips[] = {
      {"DinosaurSound", &AudioHandler::DinosaurSound},
      {"bgMusic", &AudioHandler::bgMusic},
      {"buttonClick", &AudioHandler::buttonClick},
      {"horn", &AudioHandler::horn},
      {"Failed", &AudioHandler::Failed},
      {"Complete", &AudioHandler::Complete},
      {"woodenclip", &AudioHandler::woodenclip},
      {"StreetLightsClip", &AudioHandler::StreetLightsClip},
      {"BarrelClip", &AudioHandler::BarrelClip},
      {"MetalFenceClip", &AudioHandler::MetalFenceClip},
      {"MailBoxClip", &AudioHandler::MailBoxClip},
      {"BrickWallCollisionClip", &AudioHandler::BrickWallCollisionClip},
      {"Loading_Sound", &AudioHandler::Loading_Sound},
      {"GasCylinder", &AudioHandler::GasCylinder},
      {"TreeClip", &AudioHandler::TreeClip},
      {"CarCollisonClip", &AudioHandler::CarCollisonClip},
      {"HouseCollisionClip", &AudioHandler::HouseCollisionClip},
      {"Polesoundclip", &AudioHandler::Polesoundclip},
      {"Helpsound", &AudioHandler::Helpsound},
      {"SoundFemale", &AudioHandler::SoundFemale},
  };
  // A linear search with exact, case-sensitive comparison: "horn" is found, "Horn" is not. Names
  // must be given as spelled in the table, "CarCollisonClip" included.
  for (const auto& [name, member] : kClips)
    if (name == field) {
      // Moving inside the loop is fine because the method returns straight away, so the emptied
      // clip is never used for a second row.
      this->*member = std::move(clip);
      return true;
    }
  // An unknown or empty name leaves every field as it was.
  return false;
}

// Takes a number so that one registered method can both stop and start the music.
void AudioHandler::playMusic(int animation) {
  engine::AudioSource* music = bgMusicAudioSource.get();
  if (!music) return;
  // Stopping keeps the source and its clip, so a later -1 can start the same music again.
  if (animation == -2) music->stop();
  else if (animation == -1) music->play();
}

// This and the methods below each play one fixed source. Volume and looping were settled in awake,
// so a caller chooses only the moment.
void AudioHandler::PlayRaorSound() { playSource(DinsaurSoundSource); }
// Nothing asks for the click through the catalogue; it plays its source like every other sound.
void AudioHandler::playButtonClickSound() { playSource(buttonClickSource); }
void AudioHandler::playHornClickSound() { playSource(HornClickSource); }
void AudioHandler::playFailSound() { playSource(FailedClickSource); }
void AudioHandler::playCompleteSound() { playSource(CompleteClickSource); }
void AudioHandler::playwoodenclipSound() { playSource(WoodenClipSource); }
void AudioHandler::playStreetLightsSound() { playSource(StreetLightSource); }
void AudioHandler::playBarrelClipSound() { playSource(BarrelClipSource); }
void AudioHandler::playMetalFenceSound() { playSource(MetalFenceSource); }
void AudioHandler::playMailBoxSound() { playSource(MailBoxSource); }
void AudioHandler::playBrickWallCollisionSound() { playSource(BrickWallCollisionSource); }
void AudioHandler::playLoadingSound() { playSource(LoadingSoundSource); }
void AudioHandler::PlayGasCylinderSound() { playSource(Gascylindersource); }
void AudioHandler::PlayTreesound() { playSource(Treesoundsource); }
void AudioHandler::PlayCarsounds() { playSource(CarsoundSource); }
void AudioHandler::playHousesounds() { playSource(HousesoundSource); }
void AudioHandler::PlayPolesound() { playSource(PoleSource); }
void AudioHandler::PlayHelp() { playSource(HelpSource); }

// Unlike the other play methods it also writes to the log, and does so even when the source is
// gone and nothing is heard.
void AudioHandler::PlayFemaleSound() {
  playSource(FemalesoundSource);
  debugLog("Play");
}

namespace {
// A namespace-scope constant, so it is constructed during static initialization and no code here
// has to call it.
const engine::Registration<AudioHandler> kRegistration([] {
  // Lists the sources but not the clips, which are reached by name through setClip instead. Each
  // string repeats its member's spelling, upper and lower case included; when renaming a member,
  // check whoever uses the string too.
  return engine::ClassBuilder<AudioHandler>("AudioHandler")
      .field("DinsaurSoundSource", &AudioHandler::DinsaurSoundSource)
      .field("bgMusicAudioSource", &AudioHandler::bgMusicAudioSource)
      .field("buttonClickSource", &AudioHandler::buttonClickSource)
      .field("HornClickSource", &AudioHandler::HornClickSource)
      .field("FailedClickSource", &AudioHandler::FailedClickSource)
      .field("CompleteClickSource", &AudioHandler::CompleteClickSource)
      .field("WoodenClipSource", &AudioHandler::WoodenClipSource)
      .field("StreetLightSource", &AudioHandler::StreetLightSource)
      .field("BarrelClipSource", &AudioHandler::BarrelClipSource)
      .field("MetalFenceSource", &AudioHandler::MetalFenceSource)
      .field("MailBoxSource", &AudioHandler::MailBoxSource)
      .field("BrickWallCollisionSource", &AudioHandler::BrickWallCollisionSource)
      .field("LoadingSoundSource", &AudioHandler::LoadingSoundSource)
      .field("Gascylindersource", &AudioHandler::Gascylindersource)
      .field("Treesoundsource", &AudioHandler::Treesoundsource)
      .field("CarsoundSource", &AudioHandler::CarsoundSource)
      .field("HousesoundSource", &AudioHandler::HousesoundSource)
      .field("PoleSource", &AudioHandler::PoleSource)
      .field("HelpSource", &AudioHandler::HelpSource)
      .field("FemalesoundSource", &AudioHandler::FemalesoundSource)
      .op("playMusic", &AudioHandler::playMusic)
      .op("PlayRaorSound", &AudioHandler::PlayRaorSound)
      .op("playButtonClickSound", &AudioHandler::playButtonClickSound)
      .op("playHornClickSound", &AudioHandler::playHornClickSound)
      .op("playFailSound", &AudioHandler::playFailSound)
      .op("playCompleteSound", &AudioHandler::playCompleteSound)
      .op("playwoodenclipSound", &AudioHandler::playwoodenclipSound)
      .op("playStreetLightsSound", &AudioHandler::playStreetLightsSound)
      .op("playBarrelClipSound", &AudioHandler::playBarrelClipSound)
      .op("playMetalFenceSound", &AudioHandler::playMetalFenceSound)
      .op("playMailBoxSound", &AudioHandler::playMailBoxSound)
      .op("playBrickWallCollisionSound", &AudioHandler::playBrickWallCollisionSound)
      .op("playLoadingSound", &AudioHandler::playLoadingSound)
      .op("PlayGasCylinderSound", &AudioHandler::PlayGasCylinderSound)
      .op("PlayTreesound", &AudioHandler::PlayTreesound)
      .op("PlayCarsounds", &AudioHandler::PlayCarsounds)
      .op("playHousesounds", &AudioHandler::playHousesounds)
      .op("PlayPolesound", &AudioHandler::PlayPolesound)
      .op("PlayHelp", &AudioHandler::PlayHelp)
      .op("PlayFemaleSound", &AudioHandler::PlayFemaleSound)
      .build();
});
}  // namespace
