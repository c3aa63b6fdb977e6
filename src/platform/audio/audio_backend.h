#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// Identifies one playing voice; 0 is no voice.
using VoiceId = uint64_t;

/// What actually makes the sound. The audio system decides what plays and for how long; a
/// backend only carries that out. Levels are already in 0..1 and include the master mute;
/// pauses include the pause of all audio. Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// "silent", "SDL_mixer (pulseaudio)", ...
  virtual std::string name() const = 0;
  /// Starts `clip` from its beginning as voice `id`.
  virtual void start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float level, bool loop,
                     bool paused) = 0;
  /// Cuts the voice off.
  virtual void stop(VoiceId id) = 0;
  /// The voice reached its end by the system's clock; a device may still be playing its tail.
  virtual void finished(VoiceId id) = 0;
  virtual void setLevel(VoiceId id, float level) = 0;
  virtual void setPaused(VoiceId id, bool paused) = 0;
  /// Whether the voice is being heard now: started, not held, not yet over.
  virtual bool sounding(VoiceId id) const = 0;
};

/// A backend that plays nothing and remembers what it was told, for headless runs and tests.
class SilentAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    std::string clip;  // the clip's name
    float level = 0;   // 0..1
    bool loop = false;
    bool paused = false;
  };

  std::string name() const override { return "silent"; }
  void start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float level, bool loop, bool paused) override;
  void stop(VoiceId id) override { voices_.erase(id); }
  void finished(VoiceId id) override { voices_.erase(id); }
  void setLevel(VoiceId id, float level) override;
  void setPaused(VoiceId id, bool paused) override;
  bool sounding(VoiceId id) const override;

  /// The voices the backend was told are sounding, by id.
  const std::map<VoiceId, Voice>& voices() const { return voices_; }

 private:
  std::map<VoiceId, Voice> voices_;
};

/// What opening the device found: a backend, or why there is none.
struct MixerOpenResult {
  std::unique_ptr<AudioBackend> backend;  // null when the device could not be opened
  std::string error;                      // one line; empty on success
};

/// Opens the sound device through SDL_mixer. `driver` picks SDL's audio driver ("pulseaudio",
/// "dummy", ...); empty lets SDL choose.
MixerOpenResult openMixerBackend(const std::string& driver = {});

}  // namespace engine
