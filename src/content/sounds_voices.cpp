// The voices and tunes: the roar, the cries, the music and the interface sounds.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sound_recipes.h"
#include "content/sound_synth.h"

namespace content::recipes {

using namespace synth;
using K = Biquad::Kind;

namespace {

/// Notes (MIDI number, start, seconds) played by a soft saw, with vibrato on long ones.
Samples tune(float seconds, std::initializer_list<std::array<float, 3>> notes, float brightness) {
  // Notes are added into the buffer, so those with overlapping times sound as a chord.
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  for (const auto& [midi, start, length] : notes) {
    Phase p, q;
    Biquad tone(K::LowPass, brightness, 0.8f);
    float hz = midiHz(static_cast<int>(midi));
    // A note that runs past the end is shortened, and one that starts there gets a count of zero
    // or less and is skipped.
    int from = samplesFor(start), n = std::min(samplesFor(length), static_cast<int>(out.size()) - from);
    for (int i = 0; i < n; ++i) {
      float t = at(i);
      // Notes over half a second get a vibrato of 1.2 percent that fades in during the first 0.2
      // s; shorter ones keep a steady pitch.
      float wobble = 1 + (length > 0.5f ? 0.012f * std::sin(kTau * 5.5f * t) * std::fmin(t / 0.2f, 1.0f) : 0);
      // Attack, release and a slow decay multiplied together. A note of 0.33 s is fully up after
      // 0.01 s and starts its release at 0.27 s, so it ends without a click.
      float env = std::fmin(t / 0.01f, 1.0f) * std::fmin((length - t) / 0.06f, 1.0f) * std::exp(-t / (length * 1.5f));
      out[static_cast<size_t>(from + i)] += tone(saw(p.step(hz * wobble)) + 0.5f * triangle(q.step(hz * 2))) * env;
    }
  }
  return out;
}

}  // namespace

Samples roar() {
  Samples out(static_cast<size_t>(samplesFor(1.8f)));
  Noise noise(11);
  Phase a, b, growl;
  Biquad rasp(K::BandPass, 700, 1.2f), body(K::LowPass, 1400, 0.7f), throat(K::BandPass, 480, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    // The two glides meet at 140 Hz, and 0.25 + 1.55 s fills the clip exactly. Changing the length
    // means changing these numbers too.
    float hz = t < 0.25f ? glide(90, 140, t, 0.25f) : glide(140, 62, t - 0.25f, 1.55f);
    hz *= 1 + 0.03f * std::sin(kTau * 6 * t);
    if (i % 32 == 0) rasp.set(glide(800, 380, t, 1.8f), 1.2f);
    // The second saw is 1.3 percent sharp, so the pair beats slowly, about twice a second at 140
    // Hz.
    float voice = saw(a.step(hz)) + 0.7f * saw(b.step(hz * 1.013f));
    // The growl's rate wanders between 21 and 33 Hz, so its phase is accumulated to stay
    // continuous. Loudness swings between 0.45 and 1.55.
    float rough = 1 + 0.55f * std::sin(kTau * growl.step(27 + 6 * std::sin(kTau * 1.3f * t)));
    float x = body(voice) * 0.8f + throat(voice) * 1.4f + rasp(noise.next()) * 0.8f;
    float env = std::fmin(t / 0.12f, 1.0f) * (t < 1.2f ? 1 : std::exp(-(t - 1.2f) / 0.2f));
    out[i] = x * rough * env;
  }
  saturate(out, 1.6f);
  // Saturation adds high harmonics, so this low-pass has to follow it to soften them.
  Biquad dark(K::LowPass, 3000, 0.7f);
  for (float& x : out) x = dark(x);
  return out;
}

Samples music() {
  // Four bars at 120 beats a minute, C G Am F; every tail wraps into the start, so it loops.
  constexpr float kEighth = 0.25f;
  // One note per eighth, eight to a bar. `kRoots` has one bass note per bar, so the two arrays
  // must keep that ratio.
  const int kMelody[32] = {64, 67, 72, 67, 64, 67, 72, 74, 74, 71, 67, 71, 74, 71, 67, 69,
                           72, 69, 64, 69, 72, 69, 64, 67, 69, 65, 60, 65, 69, 72, 69, 67};
  const int kRoots[4] = {36, 43, 45, 41};
  Samples out(static_cast<size_t>(samplesFor(32 * kEighth)));
  Noise noise(23);
  // Calls `wave` at once for each sample of the note, with the time since the note's start. The
  // oscillators captured by reference therefore only need to live until the call returns. The last
  // melody note starts at 7.75 s and lasts 0.4 s, so its final 0.15 s lands on the start of the
  // clip.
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
    // The bass jumps an octave on odd eighths: k = 9 is in the second bar and gives 43 + 12 = 55.
    float bassHz = midiHz(kRoots[k / 8] + (k % 2 ? 12 : 0));
    note(k * kEighth, 0.3f, [&](int, float t) { return triangle(q.step(bassHz)) * 0.35f * strike(t, 0.004f, 0.09f); });
  }
  for (int beat = 0; beat < 16; ++beat) {
    float t0 = beat * 2 * kEighth;
    if (beat % 2 == 0) {  // kick
      Phase p;
      // The kick is a sine dropping from 120 to 45 Hz in 0.08 s.
      note(t0, 0.25f, [&](int, float t) { return std::sin(kTau * p.step(glide(120, 45, t, 0.08f))) * 0.6f * strike(t, 0.002f, 0.08f); });
    } else {  // snare
      Biquad snap(K::BandPass, 1800, 0.8f);
      // `tone` advances one sample per call and already decays by itself; the strike below
      // shortens it further.
      Mode tone(185, 0.05f, 0.2f);
      note(t0, 0.25f, [&](int, float t) { return (snap(noise.next()) * 0.35f + tone.next()) * strike(t, 0.001f, 0.06f); });
    }
    // A hiss on the offbeat, an eighth after each drum. It shares the generator with the snare, so
    // the order of these calls is part of the sound.
    Biquad hiss(K::HighPass, 7000, 0.7f);
    note(t0 + kEighth, 0.08f, [&](int, float t) { return hiss(noise.next()) * 0.12f * strike(t, 0.001f, 0.015f); });
  }
  return out;
}

Samples click() {
  Samples out(static_cast<size_t>(samplesFor(0.06f)));
  Noise noise(3);
  // The longer mode rings for 7 * 0.008 = 0.056 s, just inside the clip.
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
    // Two pulses about a major third apart. The filter runs before the envelope, so the fade also
    // covers its ringing.
    out[i] = tone(pulse(a.step(370), 0.4f) + pulse(b.step(466), 0.4f)) * env;
  }
  saturate(out, 1.5f);
  return out;
}

Samples failed() {
  // Four falling semitones, 0.35 s apart with a short gap between them. Only the last is long
  // enough for vibrato, and it ends exactly with the clip.
  return tune(1.7f, {{67, 0.0f, 0.33f}, {66, 0.35f, 0.33f}, {65, 0.7f, 0.33f}, {64, 1.05f, 0.65f}}, 1400);
}

Samples complete() {
  // Three quick rising notes, each overlapping the next by 0.02 s, then a chord of three from 0.36
  // to 1.36 s.
  return tune(1.4f, {{72, 0.0f, 0.14f}, {76, 0.12f, 0.14f}, {79, 0.24f, 0.14f}, {84, 0.36f, 1.0f},
                     {76, 0.36f, 1.0f}, {79, 0.36f, 1.0f}}, 3200);
}

Samples loading() {
  // Two seconds, every frequency a whole number of cycles in it, so it loops without a seam.
  Samples out(static_cast<size_t>(samplesFor(2.0f)));
  // Frequencies must be multiples of 0.5 Hz to close the loop: 261.5 Hz makes 523 whole cycles in
  // two seconds.
  const float kNotes[3] = {261.5f, 392.0f, 659.5f};
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float x = 0;
    // The offsets of 2.1 radians are about a third of a turn, so the three notes swell one after
    // another.
    for (int k = 0; k < 3; ++k) x += std::sin(kTau * kNotes[k] * t) * (0.5f + 0.5f * std::sin(kTau * 2 * t - k * 2.1f));
    out[i] = x * (0.75f + 0.25f * std::cos(kTau * 0.5f * t));
  }
  return out;
}

Samples scream(uint32_t seed, float startHz, float peakHz, float endHz, std::array<float, 3> formants) {
  Samples out(static_cast<size_t>(samplesFor(1.0f)));
  Noise noise(seed);
  Phase voice;
  // The three resonances shape the saw into a vowel; higher ones are narrower and mixed in more
  // quietly.
  Biquad f1(K::BandPass, formants[0], 6), f2(K::BandPass, formants[1], 10), f3(K::BandPass, formants[2], 16);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    float hz = t < 0.15f ? glide(startHz, peakHz, t, 0.15f) : glide(peakHz, endHz, t - 0.15f, 0.85f);
    // Vibrato of 3 percent plus random jitter of up to 1 percent on each sample, which roughens
    // the voice.
    hz *= 1 + 0.03f * std::sin(kTau * 5.5f * t) + 0.01f * noise.next();
    float source = saw(voice.step(hz)) + 0.25f * noise.next();
    float x = f1(source) + 0.7f * f2(source) + 0.4f * f3(source);
    // Fades in over 0.05 s and out from 0.75 s on.
    out[i] = x * std::fmin(t / 0.05f, 1.0f) * std::fmin((1.0f - t) / 0.25f, 1.0f);
  }
  saturate(out, 3.0f);
  return out;
}

}  // namespace content::recipes
