#pragma once

// Small building blocks for the game's synthesised sounds: noise, oscillators, filters and
// envelopes at the clips' sample rate. Everything is deterministic.

#include <cmath>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/audio/audio.h"

namespace content::synth {

inline constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);
inline constexpr float kTau = 6.28318530718f;

inline int samplesFor(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
inline float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

/// White noise in -1..1 from a fixed seed (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }
  /// Uniform in lo..hi.
  float range(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

 private:
  uint32_t state_;
};

/// Second-order filter (the usual audio cookbook forms), for fixed or slowly swept settings.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, float hz, float q) : kind_(kind) { set(hz, q); }

  void set(float hz, float q) {
    float w = kTau * std::fmin(hz, kRate * 0.45f) / kRate;
    float c = std::cos(w), alpha = std::sin(w) / (2 * q);
    float b0, b1, b2;
    switch (kind_) {
      case Kind::LowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
      case Kind::HighPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
      default: b0 = alpha, b1 = 0, b2 = -alpha; break;  // peak gain 1 at hz
    }
    float a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }

  float operator()(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  Kind kind_;
  float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

/// A struck resonance: a sine at `hz` that dies away with time constant `decay` (seconds),
/// advanced by rotation so that it costs a few multiplications a sample.
class Mode {
 public:
  Mode(float hz, float decay, float amplitude, float phase = 0) {
    double w = kTau * hz / kRate, r = std::exp(-1.0 / (decay * kRate));
    cr_ = r * std::cos(w), ci_ = r * std::sin(w);
    re_ = amplitude * std::cos(phase), im_ = amplitude * std::sin(phase);
  }
  float next() {
    double re = re_ * cr_ - im_ * ci_;
    im_ = re_ * ci_ + im_ * cr_;
    re_ = re;
    return static_cast<float>(im_);
  }

 private:
  double re_, im_, cr_, ci_;
};

/// A phase in 0..1 advanced by a frequency; the base of the simple oscillators.
struct Phase {
  float p = 0;
  float step(float hz) {
    p += hz / kRate;
    p -= std::floor(p);
    return p;
  }
};
inline float saw(float phase) { return 2 * phase - 1; }
inline float pulse(float phase, float duty) { return phase < duty ? 1.0f : -1.0f; }
inline float triangle(float phase) { return 4 * std::fabs(phase - 0.5f) - 1; }

/// Rises linearly over `attack` seconds, then decays with time constant `decay`.
inline float strike(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// Exponential glide from `from` to `to` over `seconds`, holding `to` after.
inline float glide(float from, float to, float t, float seconds) {
  float k = std::fmin(std::fmax(t / seconds, 0.0f), 1.0f);
  return from * std::pow(to / from, k);
}

/// Adds `sample` at `index`, wrapping around the end (so that loops join without a seam).
inline void addWrapped(std::vector<float>& out, long index, float sample) {
  long n = static_cast<long>(out.size());
  out[static_cast<size_t>(((index % n) + n) % n)] += sample;
}

/// Seconds at sample `i`.
inline float at(int i) { return static_cast<float>(i) / kRate; }

/// Struck resonances (frequency, decay in seconds, amplitude) summed from sample `start` on.
inline void addModes(std::vector<float>& out, int start, std::initializer_list<std::array<float, 3>> modes, float gain = 1) {
  for (const auto& [hz, decay, amplitude] : modes) {
    Mode m(hz, decay, amplitude * gain);
    int end = std::min(static_cast<int>(out.size()), start + samplesFor(decay * 7));
    for (int i = std::max(start, 0); i < end; ++i) out[static_cast<size_t>(i)] += m.next();
  }
}

/// A burst of filtered noise from `start`: attack, then exponential decay.
inline void addBurst(std::vector<float>& out, Noise& noise, int start, Biquad filter, float attack, float decay, float gain) {
  int end = std::min(static_cast<int>(out.size()), start + samplesFor(attack + decay * 7));
  for (int i = std::max(start, 0); i < end; ++i)
    out[static_cast<size_t>(i)] += filter(noise.next()) * strike(at(i - start), attack, decay) * gain;
}

/// Many small bursts at random times, thinning out: debris, crumbling, splinters.
inline void addGrains(std::vector<float>& out, Noise& noise, int count, float from, float spread, float lowHz, float highHz,
               float gain) {
  for (int g = 0; g < count; ++g) {
    float u = noise.range(0.001f, 1.0f);
    float t = from - std::log(u) * spread;  // denser at first
    float hz = noise.range(lowHz, highHz);
    float size = noise.range(0.3f, 1.0f) * gain * std::exp(-(t - from) / (spread * 3));
    addBurst(out, noise, samplesFor(t), Biquad(Biquad::Kind::BandPass, hz, 2.5f), 0.001f, noise.range(0.004f, 0.02f), size);
  }
}

/// Short high pings: glass and small metal bits.
inline void addTinkles(std::vector<float>& out, Noise& noise, int count, float from, float until, float gain) {
  for (int g = 0; g < count; ++g) {
    float t = noise.range(from, until);
    addModes(out, samplesFor(t), {{noise.range(2500, 7500), noise.range(0.01f, 0.04f), noise.range(0.3f, 1.0f)}},
             gain);
  }
}

inline void saturate(std::vector<float>& s, float drive) {
  for (float& x : s) x = std::tanh(x * drive);
}

}  // namespace content::synth
