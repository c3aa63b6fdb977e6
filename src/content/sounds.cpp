#include "content/sounds.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>

#include "audio/AudioHandler.h"
#include "content/sound_synth.h"

namespace content {

namespace {

using namespace synth;
using Samples = std::vector<float>;
using K = Biquad::Kind;

float at(int i) { return static_cast<float>(i) / kRate; }

/// Struck resonances (frequency, decay in seconds, amplitude) summed from sample `start` on.
void addModes(Samples& out, int start, std::initializer_list<std::array<float, 3>> modes, float gain = 1) {
  for (const auto& [hz, decay, amplitude] : modes) {
    Mode m(hz, decay, amplitude * gain);
    int end = std::min(static_cast<int>(out.size()), start + samplesFor(decay * 7));
    for (int i = std::max(start, 0); i < end; ++i) out[static_cast<size_t>(i)] += m.next();
  }
}

/// A burst of filtered noise from `start`: attack, then exponential decay.
void addBurst(Samples& out, Noise& noise, int start, Biquad filter, float attack, float decay, float gain) {
  int end = std::min(static_cast<int>(out.size()), start + samplesFor(attack + decay * 7));
  for (int i = std::max(start, 0); i < end; ++i)
    out[static_cast<size_t>(i)] += filter(noise.next()) * strike(at(i - start), attack, decay) * gain;
}

/// Many small bursts at random times, thinning out: debris, crumbling, splinters.
void addGrains(Samples& out, Noise& noise, int count, float from, float spread, float lowHz, float highHz,
               float gain) {
  for (int g = 0; g < count; ++g) {
    float u = noise.range(0.001f, 1.0f);
    float t = from - std::log(u) * spread;  // denser at first
    float hz = noise.range(lowHz, highHz);
    float size = noise.range(0.3f, 1.0f) * gain * std::exp(-(t - from) / (spread * 3));
    addBurst(out, noise, samplesFor(t), Biquad(K::BandPass, hz, 2.5f), 0.001f, noise.range(0.004f, 0.02f), size);
  }
}

/// Short high pings: glass and small metal bits.
void addTinkles(Samples& out, Noise& noise, int count, float from, float until, float gain) {
  for (int g = 0; g < count; ++g) {
    float t = noise.range(from, until);
    addModes(out, samplesFor(t), {{noise.range(2500, 7500), noise.range(0.01f, 0.04f), noise.range(0.3f, 1.0f)}},
             gain);
  }
}

void saturate(Samples& s, float drive) {
  for (float& x : s) x = std::tanh(x * drive);
}

Samples roar() {
  Samples out(static_cast<size_t>(samplesFor(1.8f)));
  Noise noise(11);
  Phase a, b, growl;
  Biquad rasp(K::BandPass, 700, 1.2f), body(K::LowPass, 1400, 0.7f), throat(K::BandPass, 480, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float hz = t < 0.25f ? glide(90, 140, t, 0.25f) : glide(140, 62, t - 0.25f, 1.55f);
    hz *= 1 + 0.03f * std::sin(kTau * 6 * t);
    if (i % 32 == 0) rasp.set(glide(800, 380, t, 1.8f), 1.2f);
    float voice = saw(a.step(hz)) + 0.7f * saw(b.step(hz * 1.013f));
    float rough = 1 + 0.55f * std::sin(kTau * growl.step(27 + 6 * std::sin(kTau * 1.3f * t)));
    float x = body(voice) * 0.8f + throat(voice) * 1.4f + rasp(noise.next()) * 0.8f;
    float env = std::fmin(t / 0.12f, 1.0f) * (t < 1.2f ? 1 : std::exp(-(t - 1.2f) / 0.2f));
    out[i] = x * rough * env;
  }
  saturate(out, 1.6f);
  Biquad dark(K::LowPass, 3000, 0.7f);
  for (float& x : out) x = dark(x);
  return out;
}

Samples music() {
  // Four bars at 120 beats a minute, C G Am F; every tail wraps into the start, so it loops.
  constexpr float kEighth = 0.25f;
  const int kMelody[32] = {64, 67, 72, 67, 64, 67, 72, 74, 74, 71, 67, 71, 74, 71, 67, 69,
                           72, 69, 64, 69, 72, 69, 64, 67, 69, 65, 60, 65, 69, 72, 69, 67};
  const int kRoots[4] = {36, 43, 45, 41};
  Samples out(static_cast<size_t>(samplesFor(32 * kEighth)));
  Noise noise(23);
  auto note = [&](float start, float seconds, auto wave) {
    int from = samplesFor(start), n = samplesFor(seconds);
    for (int i = 0; i < n; ++i) addWrapped(out, from + i, wave(i, at(i)));
  };
  for (int k = 0; k < 32; ++k) {
    Phase p;
    float hz = midiHz(kMelody[k]);
    Biquad soft(K::LowPass, 2400, 0.7f);
    note(k * kEighth, 0.4f, [&](int, float t) { return soft(pulse(p.step(hz), 0.25f)) * 0.22f * strike(t, 0.005f, 0.12f); });
    Phase q;
    float bassHz = midiHz(kRoots[k / 8] + (k % 2 ? 12 : 0));
    note(k * kEighth, 0.3f, [&](int, float t) { return triangle(q.step(bassHz)) * 0.35f * strike(t, 0.004f, 0.09f); });
  }
  for (int beat = 0; beat < 16; ++beat) {
    float t0 = beat * 2 * kEighth;
    if (beat % 2 == 0) {  // kick
      Phase p;
      note(t0, 0.25f, [&](int, float t) { return std::sin(kTau * p.step(glide(120, 45, t, 0.08f))) * 0.6f * strike(t, 0.002f, 0.08f); });
    } else {  // snare
      Biquad snap(K::BandPass, 1800, 0.8f);
      Mode tone(185, 0.05f, 0.2f);
      note(t0, 0.25f, [&](int, float t) { return (snap(noise.next()) * 0.35f + tone.next()) * strike(t, 0.001f, 0.06f); });
    }
    Biquad hiss(K::HighPass, 7000, 0.7f);
    note(t0 + kEighth, 0.08f, [&](int, float t) { return hiss(noise.next()) * 0.12f * strike(t, 0.001f, 0.015f); });
  }
  return out;
}

Samples click() {
  Samples out(static_cast<size_t>(samplesFor(0.06f)));
  Noise noise(3);
  addModes(out, 0, {{1500, 0.008f, 0.8f}, {3100, 0.004f, 0.3f}});
  addBurst(out, noise, 0, Biquad(K::HighPass, 3000, 0.7f), 0.0005f, 0.002f, 0.4f);
  return out;
}

Samples horn() {
  Samples out(static_cast<size_t>(samplesFor(0.7f)));
  Phase a, b;
  Biquad tone(K::LowPass, 2500, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float env = std::fmin(t / 0.01f, 1.0f) * std::fmin((0.7f - t) / 0.04f, 1.0f);
    out[i] = tone(pulse(a.step(370), 0.4f) + pulse(b.step(466), 0.4f)) * env;
  }
  saturate(out, 1.5f);
  return out;
}

/// Notes (MIDI number, start, seconds) played by a soft saw, with vibrato on long ones.
Samples tune(float seconds, std::initializer_list<std::array<float, 3>> notes, float brightness) {
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  for (const auto& [midi, start, length] : notes) {
    Phase p, q;
    Biquad tone(K::LowPass, brightness, 0.8f);
    float hz = midiHz(static_cast<int>(midi));
    int from = samplesFor(start), n = std::min(samplesFor(length), static_cast<int>(out.size()) - from);
    for (int i = 0; i < n; ++i) {
      float t = at(i);
      float wobble = 1 + (length > 0.5f ? 0.012f * std::sin(kTau * 5.5f * t) * std::fmin(t / 0.2f, 1.0f) : 0);
      float env = std::fmin(t / 0.01f, 1.0f) * std::fmin((length - t) / 0.06f, 1.0f) * std::exp(-t / (length * 1.5f));
      out[static_cast<size_t>(from + i)] += tone(saw(p.step(hz * wobble)) + 0.5f * triangle(q.step(hz * 2))) * env;
    }
  }
  return out;
}

Samples failed() {
  return tune(1.7f, {{67, 0.0f, 0.33f}, {66, 0.35f, 0.33f}, {65, 0.7f, 0.33f}, {64, 1.05f, 0.65f}}, 1400);
}

Samples complete() {
  return tune(1.4f, {{72, 0.0f, 0.14f}, {76, 0.12f, 0.14f}, {79, 0.24f, 0.14f}, {84, 0.36f, 1.0f},
                     {76, 0.36f, 1.0f}, {79, 0.36f, 1.0f}}, 3200);
}

void addCrack(Samples& out, Noise& noise, float t, float gain) {
  int s = samplesFor(t);
  addBurst(out, noise, s, Biquad(K::HighPass, 800, 0.7f), 0.0005f, 0.004f, 1.2f * gain);
  addBurst(out, noise, s, Biquad(K::BandPass, 1800, 2), 0.001f, 0.04f, 1.5f * gain);
  addModes(out, s, {{320, 0.06f, 0.5f}, {780, 0.04f, 0.4f}, {1450, 0.025f, 0.3f}}, gain);
}

Samples wood() {
  Samples out(static_cast<size_t>(samplesFor(0.45f)));
  Noise noise(5);
  addCrack(out, noise, 0, 1);
  addCrack(out, noise, 0.06f, 0.5f);
  addGrains(out, noise, 12, 0.07f, 0.05f, 900, 2500, 0.4f);
  return out;
}

Samples streetLight() {
  Samples out(static_cast<size_t>(samplesFor(0.9f)));
  Noise noise(7);
  addBurst(out, noise, 0, Biquad(K::LowPass, 3000, 0.7f), 0.001f, 0.01f, 0.8f);
  addModes(out, 0, {{1240, 0.3f, 0.6f}, {2710, 0.2f, 0.45f}, {4330, 0.12f, 0.3f}, {5900, 0.08f, 0.2f}});
  addTinkles(out, noise, 14, 0.05f, 0.6f, 0.25f);
  return out;
}

Samples barrel() {
  Samples out(static_cast<size_t>(samplesFor(0.8f)));
  Noise noise(13);
  addBurst(out, noise, 0, Biquad(K::LowPass, 300, 0.7f), 0.002f, 0.03f, 3.0f);
  addModes(out, 0, {{150, 0.35f, 0.8f}, {330, 0.25f, 0.5f}, {610, 0.15f, 0.35f}, {980, 0.08f, 0.2f}});
  return out;
}

/// Metal struck hard: impact, inharmonic ringing (hz, decay, amplitude) and a rattle of loose parts.
Samples metal(float seconds, uint32_t seed, std::initializer_list<std::array<float, 3>> modes, float rattle) {
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  Noise noise(seed);
  addBurst(out, noise, 0, Biquad(K::BandPass, 2500, 0.8f), 0.0005f, 0.012f, 1.5f);
  addModes(out, 0, modes);
  if (rattle > 0) addGrains(out, noise, 25, 0.03f, 0.12f, 1800, 4000, rattle);
  return out;
}

Samples fence() {
  return metal(1.0f, 17, {{480, 0.5f, 0.5f}, {1170, 0.35f, 0.45f}, {1990, 0.25f, 0.3f}, {3010, 0.15f, 0.25f},
                          {4230, 0.1f, 0.15f}}, 0.6f);
}

Samples mailBox() {
  Samples out = metal(0.5f, 19, {{820, 0.15f, 0.5f}, {1870, 0.1f, 0.35f}, {3150, 0.06f, 0.2f}}, 0);
  Noise noise(20);
  addBurst(out, noise, 0, Biquad(K::LowPass, 220, 0.7f), 0.002f, 0.04f, 2.5f);
  return out;
}

Samples pole() {
  return metal(1.4f, 29, {{210, 0.9f, 0.6f}, {577, 0.6f, 0.5f}, {1131, 0.35f, 0.35f}, {1870, 0.2f, 0.2f}}, 0.2f);
}

Samples brickWall() {
  Samples out(static_cast<size_t>(samplesFor(1.2f)));
  Noise noise(31);
  addModes(out, 0, {{80, 0.15f, 1.0f}});
  addBurst(out, noise, 0, Biquad(K::LowPass, 600, 0.7f), 0.002f, 0.06f, 2.0f);
  addGrains(out, noise, 70, 0.01f, 0.25f, 300, 2000, 1.2f);
  return out;
}

Samples loading() {
  // Two seconds, every frequency a whole number of cycles in it, so it loops without a seam.
  Samples out(static_cast<size_t>(samplesFor(2.0f)));
  const float kNotes[3] = {261.5f, 392.0f, 659.5f};
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float x = 0;
    for (int k = 0; k < 3; ++k) x += std::sin(kTau * kNotes[k] * t) * (0.5f + 0.5f * std::sin(kTau * 2 * t - k * 2.1f));
    out[i] = x * (0.75f + 0.25f * std::cos(kTau * 0.5f * t));
  }
  return out;
}

/// A blast: crack, noise that darkens as it dies, and a falling boom underneath.
Samples explosion(float seconds, uint32_t seed, float boomHz) {
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  Noise noise(seed);
  Biquad dark(K::LowPass, 4000, 0.8f);
  Phase boom;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    if (i % 32 == 0) dark.set(glide(4000, 180, t, seconds * 0.6f), 0.8f);
    float body = dark(noise.next()) * strike(t, 0.004f, seconds * 0.22f);
    float sub = std::sin(kTau * boom.step(glide(boomHz, boomHz * 0.5f, t, 0.4f))) * strike(t, 0.003f, 0.3f);
    out[i] = body * 1.6f + sub;
  }
  addBurst(out, noise, 0, Biquad(K::HighPass, 1500, 0.7f), 0.0005f, 0.01f, 1.0f);
  saturate(out, 1.8f);
  return out;
}

Samples tree() {
  Samples out(static_cast<size_t>(samplesFor(1.2f)));
  Noise noise(37);
  addCrack(out, noise, 0, 1);
  addCrack(out, noise, 0.12f, 0.7f);
  addCrack(out, noise, 0.2f, 0.5f);
  Biquad leaves(K::HighPass, 2500, 0.7f);
  Biquad sway(K::LowPass, 8, 0.7f);  // slow random swell of the rustle
  for (size_t i = samplesFor(0.15f); i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float swell = std::fabs(sway(noise.next())) * 12;
    float env = std::fmin((t - 0.15f) / 0.1f, 1.0f) * std::fmin((1.15f - t) / 0.3f, 1.0f);
    out[i] += leaves(noise.next()) * swell * std::fmax(env, 0.0f) * 0.5f;
  }
  addBurst(out, noise, samplesFor(0.9f), Biquad(K::LowPass, 250, 0.7f), 0.003f, 0.05f, 2.0f);
  return out;
}

Samples car() {
  Samples out = metal(1.4f, 41, {{310, 0.4f, 0.5f}, {760, 0.3f, 0.4f}, {1330, 0.2f, 0.3f}, {2140, 0.1f, 0.25f}}, 0.8f);
  Noise noise(43);
  addBurst(out, noise, 0, Biquad(K::LowPass, 5000, 0.7f), 0.001f, 0.1f, 2.0f);
  addTinkles(out, noise, 40, 0.02f, 0.5f, 0.3f);
  return out;
}

Samples house() {
  Samples out(static_cast<size_t>(samplesFor(2.6f)));
  Noise noise(47);
  Biquad rumble(K::LowPass, 250, 0.8f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    out[i] = (rumble(noise.next()) * 3 + std::sin(kTau * 45 * t) * 0.4f) * strike(t, 0.1f, 1.0f);
  }
  addGrains(out, noise, 150, 0.05f, 0.5f, 200, 1800, 1.0f);
  for (float t : {0.3f, 0.75f, 1.3f}) addBurst(out, noise, samplesFor(t), Biquad(K::LowPass, 180, 0.7f), 0.004f, 0.08f, 2.5f);
  return out;
}

/// A cry: a voice (pitch rising then falling, with vibrato and breath) through three formants.
Samples scream(uint32_t seed, float startHz, float peakHz, float endHz, std::array<float, 3> formants) {
  Samples out(static_cast<size_t>(samplesFor(1.0f)));
  Noise noise(seed);
  Phase voice;
  Biquad f1(K::BandPass, formants[0], 6), f2(K::BandPass, formants[1], 10), f3(K::BandPass, formants[2], 16);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float hz = t < 0.15f ? glide(startHz, peakHz, t, 0.15f) : glide(peakHz, endHz, t - 0.15f, 0.85f);
    hz *= 1 + 0.03f * std::sin(kTau * 5.5f * t) + 0.01f * noise.next();
    float source = saw(voice.step(hz)) + 0.25f * noise.next();
    float x = f1(source) + 0.7f * f2(source) + 0.4f * f3(source);
    out[i] = x * std::fmin(t / 0.05f, 1.0f) * std::fmin((1.0f - t) / 0.25f, 1.0f);
  }
  saturate(out, 3.0f);
  return out;
}

struct Recipe {
  std::string_view name;
  Samples (*make)();
  bool loops;  // joins end to start: no fade
};

const Recipe kRecipes[] = {
    {"DinosaurSound", roar, false},
    {"bgMusic", music, true},
    {"buttonClick", click, false},
    {"horn", horn, false},
    {"Failed", failed, false},
    {"Complete", complete, false},
    {"woodenclip", wood, false},
    {"StreetLightsClip", streetLight, false},
    {"BarrelClip", barrel, false},
    {"MetalFenceClip", fence, false},
    {"MailBoxClip", mailBox, false},
    {"BrickWallCollisionClip", brickWall, false},
    {"Loading_Sound", loading, true},
    {"GasCylinder", [] { return explosion(1.6f, 53, 70); }, false},
    {"TreeClip", tree, false},
    {"CarCollisonClip", car, false},
    {"HouseCollisionClip", house, false},
    {"Polesoundclip", pole, false},
    {"Helpsound", [] { return scream(59, 230, 330, 250, {800, 1200, 2500}); }, false},
    {"SoundFemale", [] { return scream(61, 480, 720, 600, {900, 1700, 2900}); }, false},
};

/// Peak at 0.9; a clip that does not loop fades in and out over a few milliseconds (no clicks).
void finish(Samples& s, bool loops) {
  if (!loops) {
    size_t in = std::min(s.size(), static_cast<size_t>(samplesFor(0.001f)));
    size_t out = std::min(s.size(), static_cast<size_t>(samplesFor(0.005f)));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  if (peak > 0)
    for (float& x : s) x *= 0.9f / peak;
}

const Recipe* recipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& soundNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Recipe& r : kRecipes) names.push_back(r.name);
    return names;
  }();
  return kNames;
}

engine::ClipRef synthesise(std::string_view name) {
  const Recipe* r = recipe(name);
  if (!r) return nullptr;
  Samples samples = r->make();
  finish(samples, r->loops);
  return std::make_shared<engine::AudioClip>(std::string(name), std::move(samples));
}

engine::ClipRef sound(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, engine::ClipRef, std::less<>> made;
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  engine::ClipRef clip = synthesise(name);
  if (clip) made.emplace(std::string(name), clip);
  return clip;
}

AudioHandler& makeSoundCatalogue(engine::World& world, engine::GameObject* parent) {
  // The clips are set before the catalogue wakes, as scene data would be.
  world.beginBuild();
  auto& handler = world.createObject("AudioHandler", parent).addComponent<AudioHandler>();
  for (std::string_view name : soundNames()) handler.setClip(name, sound(name));
  world.endBuild();
  return handler;
}

}  // namespace content
