/*
 * Plays clips as voices: an AudioSource asks the AudioSystem to start one, and the system keeps it
 * in voices_ and passes it to a backend that makes the sound or, in the silent case, just records
 * it. The system counts each voice's position itself from unscaled time, so voices end alike with
 * or without a device. beginFrame must run once a frame to do this and to pick up volume changes.
 * A source remembers the id of its play() voice; its one-shots are reached through their owner.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/object.h"

namespace engine {

// sampleCount_ is taken before samples is moved from. Members initialise in declaration order, so
// it has to stay declared ahead of samples_.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), sampleCount_(samples.size()), sampleRate_(sampleRate), samples_(std::move(samples)),
      made_(true) {
  assert(sampleRate_ > 0);
}

AudioClip::AudioClip(std::string name, size_t sampleCount, Maker make, int sampleRate)
    : name_(std::move(name)), sampleCount_(sampleCount), sampleRate_(sampleRate), make_(std::move(make)) {
  assert(sampleRate_ > 0 && make_);
}

const std::vector<float>& AudioClip::samples() const {
  if (made()) return samples_;
  // Threads asking together wait here for one run of make_. If it throws, call_once stays open and
  // the next caller tries again.
  std::call_once(making_, [this] {
    samples_ = make_();
    make_ = nullptr;
    // The length was promised before the samples existed; voices end by it.
    assert(samples_.size() == sampleCount_);
    // Where assert is compiled out, this pads with zeros or cuts, so the data still has the
    // promised length.
    samples_.resize(sampleCount_);
    made_.store(true, std::memory_order_release);
  });
  return samples_;
}

// voice_ and paused_ are left out: with a copied id, play() on the copy would stop the original's
// voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), volume(other.volume), playOnAwake(other.playOnAwake) {}

AudioSystem* AudioSource::system() const { return world().system<AudioSystem>(); }

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
  AudioSystem* s = system();
  if (!s || !isActiveAndEnabled()) return;
  if (voice_) s->stop(voice_);
  voice_ = 0;
  // Lifts the hold on all voices of this source, so one-shots held by pause() resume too.
  if (paused_) unpause();
  if (clip) voice_ = s->start(*this, clip, 1, loop, false, false);
}

void AudioSource::stop() {
  voice_ = 0;
  if (AudioSystem* s = system()) s->stopAllOf(*this);
}

void AudioSource::playOneShot(ClipRef once, float volumeScale) {
  AudioSystem* s = system();
  if (s && once && isActiveAndEnabled()) s->start(*this, std::move(once), volumeScale, false, true, paused_);
}

void AudioSource::pause() {
  paused_ = true;
  if (AudioSystem* s = system()) s->setPausedOf(*this, true);
}

void AudioSource::unpause() {
  paused_ = false;
  if (AudioSystem* s = system()) s->setPausedOf(*this, false);
}

bool AudioSource::isPlaying() const {
  if (!voice_ || paused_) return false;
  AudioSystem* s = system();
  // voice_ may name a voice that has ended; ids count up and are not reused, so the lookup then
  // finds nothing.
  return s && s->voice(voice_);
}

float AudioSource::time() const {
  AudioSystem* s = voice_ ? system() : nullptr;
  const Voice* v = s ? s->voice(voice_) : nullptr;
  return v ? static_cast<float>(v->position) : 0.0f;
}

std::optional<double> Voice::endsAt(double now) const {
  if (loop || heldByPause) return std::nullopt;
  // At now = 10, a 3 second clip at position 1 ends at 12.
  return now + (clip->length() - position);
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {
  assert(backend_);
  voices_.reserve(kMaxVoices + 1);  // a play request allocates nothing
}

AudioSystem::~AudioSystem() {
  for (const Voice& v : voices_) backend_->stop(v.id);
}

void AudioSystem::setPaused(bool paused) {
  paused_ = paused;
  for (Voice& v : voices_) refresh(v);
}

void AudioSystem::setMuted(bool muted) {
  muted_ = muted;
  for (Voice& v : voices_) refresh(v);
}

const Voice* AudioSystem::voice(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

int AudioSystem::voicesOf(std::string_view clipName) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return v.clip->name() == clipName; }));
}

float AudioSystem::levelOf(const Voice& v) const {
  const AudioSource* owner = v.owner.get();
  if (muted_ || !owner) return 0;
  float level = owner->volume * v.volumeScale;
  if (!(level > 0)) return 0;  // also a NaN
  return std::min(level, 1.0f);
}

// Sends the backend changes only, which lets beginFrame call this each frame without repeating
// itself to the device.
void AudioSystem::refresh(Voice& v) {
  float level = levelOf(v);
  // Two holds are combined, so lifting the system's pause leaves the voices of a paused source
  // held.
  bool held = v.paused || paused_;
  if (level != v.level) {
    v.level = level;
    backend_->setLevel(v.id, level);
  }
  if (held != v.heldByPause) {
    v.heldByPause = held;
    backend_->setPaused(v.id, held);
  }
}

VoiceId AudioSystem::start(AudioSource& owner, ClipRef clip, float volumeScale, bool loop, bool oneShot,
                           bool paused) {
  if (!clip) return 0;
  if (voices_.size() >= kMaxVoices) {
    // Voices are appended, so the first match is the oldest non-looping one. If all of them loop,
    // the oldest loop, index 0, gives way.
    auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    end(victim == voices_.end() ? 0 : static_cast<size_t>(victim - voices_.begin()), true);
  }
  Voice v;
  v.id = nextId_++;
  v.clip = std::move(clip);
  v.owner = &owner;
  v.ownerKey = &owner;
  v.volumeScale = volumeScale;
  v.loop = loop;
  v.oneShot = oneShot;
  v.paused = paused;
  v.startedAt = world_.time().unscaledTime();
  v.startedAtGame = world_.time().time();
  // levelOf reads owner and volumeScale, so both must be set by now; a voice without an owner gets
  // level 0.
  v.level = levelOf(v);
  v.heldByPause = paused || paused_;
  backend_->start(v.id, v.clip, v.level, v.loop, v.heldByPause);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::end(size_t index, bool cut) {
  VoiceId id = voices_[index].id;
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  if (cut) backend_->stop(id);
  else backend_->finished(id);
}

void AudioSystem::stop(VoiceId id) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == id) return end(i, true);
}

void AudioSystem::stopAllOf(const AudioSource& owner) {
  // Runs backwards because end() erases: the entries that shift down have been checked already.
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].ownerKey == &owner) end(i, true);
}

void AudioSystem::setPausedOf(const AudioSource& owner, bool paused) {
  for (Voice& v : voices_)
    if (v.ownerKey == &owner) {
      v.paused = paused;
      refresh(v);
    }
}

void AudioSystem::beginFrame(World& world) {
  double dt = world.time().unscaledDeltaTime();
  // i stays put after end(), since the next voice has moved into this slot.
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (!v.owner) {  // its source went away without stopping it
      end(i, true);
      continue;
    }
    refresh(v);  // the owner's volume is live
    if (!v.heldByPause) {
      v.position += dt;
      double length = v.clip->length();
      if (v.position >= length) {
        if (!v.loop) {
          end(i, false);
          continue;
        }
        // Keeps the overshoot: position 4.5 in a 2 second loop becomes 0.5. An empty clip is set
        // to 0, as fmod by 0 gives NaN.
        v.position = length > 0 ? std::fmod(v.position, length) : 0;
      }
    }
    ++i;
  }
}

void SilentAudioBackend::start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float level, bool loop,
                               bool paused) {
  voices_[id] = Voice{clip->name(), level, loop, paused};
}

void SilentAudioBackend::setLevel(VoiceId id, float level) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.level = level;
}

void SilentAudioBackend::setPaused(VoiceId id, bool paused) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

// A muted voice still counts, since the hold is looked at and not the level.
bool SilentAudioBackend::sounding(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && !it->second.paused;
}

AudioSystem& installAudio(World& world, bool headless) {
  std::unique_ptr<AudioBackend> backend;
  if (headless) {
    world.log().write("audio", "headless run: sound is silent");
  } else if (MixerOpenResult opened = openMixerBackend(); opened.backend) {
    backend = std::move(opened.backend);
    world.log().write("audio", "playing through " + backend->name());
  } else {
    world.log().write("audio", "no sound device (" + opened.error + "): sound is silent");
  }
  // Both the headless and the no-device case end here, so the system has a backend to call.
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  return world.addSystem(std::make_unique<AudioSystem>(world, std::move(backend)));
}

namespace {
const Registration<AudioSource> kRegistration([] {
  return ClassBuilder<AudioSource>("AudioSource")
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("pause", &AudioSource::pause)
      .op("unpause", &AudioSource::unpause)
      .build();
});
}  // namespace

}  // namespace engine
