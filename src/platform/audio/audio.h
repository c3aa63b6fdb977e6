#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace engine {

/// A mono sound: float samples in -1..1 at a fixed rate. Immutable once made and shared by
/// every source that plays it. A clip may be made lazily: its length is known from the start,
/// its samples are made the first time someone asks for them.
class AudioClip {
 public:
  static constexpr int kSampleRate = 22050;  // samples per second of every clip the game makes
  using Maker = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
  /// A clip whose samples `make` returns on first use; it must return `sampleCount` of them.
  AudioClip(std::string name, size_t sampleCount, Maker make, int sampleRate = kSampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  /// Makes the samples when they are not made yet; safe from any thread, and made once.
  const std::vector<float>& samples() const;
  /// Whether the samples exist yet (they always do for a clip given its samples).
  bool made() const { return made_.load(std::memory_order_acquire); }
  int sampleRate() const { return sampleRate_; }
  /// Seconds, known without making the samples.
  float length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }

 private:
  std::string name_;
  size_t sampleCount_;
  int sampleRate_;
  mutable std::once_flag making_;
  mutable Maker make_;                  // emptied once used
  mutable std::vector<float> samples_;  // written once, under making_
  mutable std::atomic<bool> made_{false};
};

using ClipRef = std::shared_ptr<const AudioClip>;

class AudioSystem;

/// Plays clips from its object. Every source sounds the same wherever it is (no spatial
/// blend). Levels above 1 play at full level. A disabled source, or one on a hidden object,
/// plays nothing, and disabling or destroying a source stops it. Without an AudioSystem in the
/// world it is silent.
class AudioSource : public Component {
 public:
  ClipRef clip;             // what play() plays; none: play() does nothing
  bool loop = false;        // play() repeats the clip until stopped
  float volume = 1;         // level; above 1 plays at full level, read live while playing
  bool playOnAwake = false; // play() each time the source becomes enabled

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // settings only: a copy starts silent

  void onEnable() override;
  void onDisable() override;

  /// Plays `clip` from its beginning; a voice of it that is still playing is restarted, so the
  /// source's own clip has one voice at most. Releases a pause().
  void play();
  /// Stops everything the source plays, its own clip and one-shots.
  void stop();
  /// Plays `once` alongside whatever the source plays, at `volume` × `volumeScale`.
  void playOneShot(ClipRef once, float volumeScale = 1);
  /// Holds and resumes everything the source plays.
  void pause();
  void unpause();
  /// The source's own clip is playing and not held by pause(). One-shots do not count; the
  /// pause of all audio does not change the answer.
  bool isPlaying() const;
  /// Seconds into the source's own clip; 0 when it does not play.
  float time() const;

  /// Scenario checks and the state dump compare a source by whether it plays.
  std::optional<Value> inspect() const override { return Value{isPlaying()}; }

 private:
  AudioSystem* system() const;
  VoiceId voice_ = 0;    // the voice of play(), if any
  bool paused_ = false;  // held by pause()
};

/// One sound being played, as the audio system keeps it.
struct Voice {
  VoiceId id = 0;
  ClipRef clip;
  Ref<AudioSource> owner;
  const AudioSource* ownerKey = nullptr;  // identity, even after the owner is gone
  float volumeScale = 1;                  // times the owner's volume; a one-shot's own scale
  bool loop = false;
  bool oneShot = false;
  bool paused = false;       // held by its source
  double position = 0;       // seconds into the clip
  double startedAt = 0;      // unscaled seconds
  double startedAtGame = 0;  // game seconds
  float level = 0;           // what the listener hears, 0..1: mute and clamping applied
  bool heldByPause = false;  // paused, by its source or by the pause of all audio

  /// The unscaled time at which it ends if nothing changes; none for a loop or while held.
  std::optional<double> endsAt(double now) const;
};

/// The audio facility: voices of every source, their clock, pause of all audio and the master
/// mute. Voices run on unscaled time (a time scale of 0 does not stop the music) and are
/// advanced when each frame begins.
class AudioSystem final : public System {
 public:
  static constexpr size_t kMaxVoices = 64;  // beyond this the oldest voice that is not a loop is cut

  AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  /// Holds every voice where it is, and holds new ones until resumed (pausing the listener).
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  /// Everything keeps playing at level 0.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  /// Voices playing or held, oldest first.
  const std::vector<Voice>& voices() const { return voices_; }
  const Voice* voice(VoiceId id) const;
  /// How many voices play `clipName`.
  int voicesOf(std::string_view clipName) const;

  // For AudioSource.
  VoiceId start(AudioSource& owner, ClipRef clip, float volumeScale, bool loop, bool oneShot, bool paused);
  void stop(VoiceId id);
  void stopAllOf(const AudioSource& owner);
  void setPausedOf(const AudioSource& owner, bool paused);

  void beginFrame(World& world) override;

 private:
  float levelOf(const Voice& v) const;
  void refresh(Voice& v);  // pushes level and pause to the backend when they changed
  void end(size_t index, bool cut);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  bool paused_ = false;
  bool muted_ = false;
};

/// Adds the audio facility to `world`: silent when headless, else the sound device through
/// SDL_mixer, and silent when that cannot be opened. Writes one "audio:" log line saying which.
AudioSystem& installAudio(World& world, bool headless);

}  // namespace engine
