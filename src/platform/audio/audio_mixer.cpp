// The sound device through SDL_mixer: one mixer channel per voice, one chunk per clip,
// converted once to the device's format.
#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// ALSA's library prints its own complaints to standard error when there is no sound card;
// SDL's error already says what failed, and the log has it. The web build has neither ALSA nor dlopen.
#ifndef __EMSCRIPTEN__
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void silenceAlsaMessages() {
#ifndef __EMSCRIPTEN__
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return false;  // SDL does not use ALSA in this process
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    return true;  // the handle stays open: the handler must outlive every use
  }();
  (void)done;
#endif
}

int mixVolume(float level) { return static_cast<int>(level * MIX_MAX_VOLUME + 0.5f); }

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend(std::string driver, int frequency, Uint16 format, int channels)
      : driver_(std::move(driver)), frequency_(frequency), format_(format), channels_(channels) {
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
    owner_.assign(static_cast<size_t>(channelCount_), 0);
  }

  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);  // the samples are ours, freed after
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string name() const override { return "SDL_mixer (" + driver_ + ")"; }

  void start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float level, bool loop, bool paused) override {
    if (paused) {
      // A held voice has not advanced, so it can start from the beginning when released.
      pending_[id] = Pending{clip, level, loop};
      return;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    int channel = chunk ? freeChannel() : -1;
    if (channel < 0) return;
    Mix_Volume(channel, mixVolume(level));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    if (VoiceId previous = owner_[static_cast<size_t>(channel)]) {
      channelOf_.erase(previous);
      paused_.erase(previous);
    }
    owner_[static_cast<size_t>(channel)] = id;
    channelOf_[id] = channel;
  }

  void stop(VoiceId id) override {
    pending_.erase(id);
    if (int channel = release(id); channel >= 0) Mix_HaltChannel(channel);
  }

  // The channel plays out whatever the device still has of the clip.
  void finished(VoiceId id) override {
    pending_.erase(id);
    release(id);
  }

  void setLevel(VoiceId id, float level) override {
    if (auto p = pending_.find(id); p != pending_.end()) p->second.level = level;
    if (auto held = paused_.find(id); held != paused_.end()) {
      held->second = level;  // heard once resumed
      return;
    }
    if (int channel = channelOf(id); channel >= 0) Mix_Volume(channel, mixVolume(level));
  }

  void setPaused(VoiceId id, bool paused) override {
    if (auto p = pending_.find(id); p != pending_.end()) {
      if (paused) return;
      Pending held = std::move(p->second);
      pending_.erase(p);
      start(id, held.clip, held.level, held.loop, false);
      return;
    }
    int channel = channelOf(id);
    if (channel < 0) return;
    auto held = paused_.find(id);
    if (paused && held == paused_.end()) {
      // Muted as well, since a pause SDL_mixer does not take (see sounding) leaves it playing.
      paused_.emplace(id, static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME);
      Mix_Pause(channel);
      Mix_Volume(channel, 0);
    } else if (!paused && held != paused_.end()) {
      Mix_Volume(channel, mixVolume(held->second));
      paused_.erase(held);
      Mix_Resume(channel);
    }
  }

  // The voice's own paused flag, not Mix_Paused: SDL_mixer marks a pause with the tick count, so
  // a pause in the first millisecond after the device opened reads as no pause at all.
  bool sounding(VoiceId id) const override {
    int channel = channelOf(id);
    return channel >= 0 && !paused_.count(id) && Mix_Playing(channel);
  }

 private:
  struct Chunk {
    ClipRef clip;  // kept so that the key stays this clip
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
  };
  struct Pending {
    ClipRef clip;
    float level;
    bool loop;
  };

  Mix_Chunk* chunkFor(const ClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    const std::vector<float>& samples = clip->samples();
    if (samples.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), format_, static_cast<Uint8>(channels_),
                          frequency_) < 0)
      return nullptr;
    Chunk entry;
    entry.clip = clip;
    size_t bytes = samples.size() * sizeof(float);
    entry.data.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(entry.data.data(), samples.data(), bytes);
    cvt.buf = entry.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    entry.data.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
    if (!entry.chunk) return nullptr;
    Mix_Chunk* chunk = entry.chunk;
    chunks_.emplace(clip.get(), std::move(entry));
    return chunk;
  }

  // A channel that neither plays nor is held; more channels are allocated when all are busy.
  int freeChannel() {
    for (int c = 0; c < channelCount_; ++c)
      if (!Mix_Playing(c)) return c;
    if (channelCount_ >= kMostChannels) return -1;
    int first = channelCount_;
    channelCount_ = Mix_AllocateChannels(channelCount_ * 2);
    owner_.resize(static_cast<size_t>(channelCount_), 0);
    return first < channelCount_ ? first : -1;
  }

  int channelOf(VoiceId id) const {
    auto it = channelOf_.find(id);
    return it == channelOf_.end() ? -1 : it->second;
  }

  int release(VoiceId id) {
    int channel = channelOf(id);
    if (channel < 0) return -1;
    channelOf_.erase(id);
    paused_.erase(id);
    owner_[static_cast<size_t>(channel)] = 0;
    return channel;
  }

  std::string driver_;
  int frequency_;
  Uint16 format_;
  int channels_;
  int channelCount_ = 0;
  std::vector<VoiceId> owner_;  // by channel: the voice it was last given, 0 once released
  std::unordered_map<VoiceId, int> channelOf_;
  std::unordered_map<VoiceId, Pending> pending_;  // started while held: not on the device yet
  std::unordered_map<VoiceId, float> paused_;      // on a muted channel, paused: the level to resume at
  std::unordered_map<const AudioClip*, Chunk> chunks_;
};

}  // namespace

MixerOpenResult openMixerBackend(const std::string& driver) {
  silenceAlsaMessages();
  if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialised != 0) return {nullptr, std::string("SDL audio: ") + SDL_GetError()};
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return {nullptr, error};
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const char* name = SDL_GetCurrentAudioDriver();
  return {std::make_unique<MixerBackend>(name ? name : "unknown", frequency, format, channels), {}};
}

}  // namespace engine
