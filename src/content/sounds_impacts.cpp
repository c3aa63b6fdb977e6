// What the animals break: wood, glass, metal, brick, trees, cars, houses and a gas cylinder.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sound_recipes.h"
#include "content/sound_synth.h"

namespace content::recipes {

using namespace synth;
using K = Biquad::Kind;

namespace {

// One snap of breaking wood at `t` seconds: a click of a few milliseconds, a longer knock around
// 1800 Hz and three short resonances, all starting on the same sample. Both bursts draw from the
// caller's generator, so adding or reordering calls changes every noise sound made after them.
void addCrack(Samples& out, Noise& noise, float t, float gain) {
  int s = samplesFor(t);
  addBurst(out, noise, s, Biquad(K::HighPass, 800, 0.7f), 0.0005f, 0.004f, 1.2f * gain);
  addBurst(out, noise, s, Biquad(K::BandPass, 1800, 2), 0.001f, 0.04f, 1.5f * gain);
  addModes(out, s, {{320, 0.06f, 0.5f}, {780, 0.04f, 0.4f}, {1450, 0.025f, 0.3f}}, gain);
}

/// Metal struck hard: impact, inharmonic ringing (hz, decay, amplitude) and a rattle of loose parts.
Samples metal(float seconds, uint32_t seed, std::initializer_list<std::array<float, 3>> modes, float rattle) {
  // The buffer starts silent and its size is fixed here; the helpers stop at its end, so a ring
  // longer than the clip is simply cut.
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  Noise noise(seed);
  addBurst(out, noise, 0, Biquad(K::BandPass, 2500, 0.8f), 0.0005f, 0.012f, 1.5f);
  addModes(out, 0, modes);
  // Grains start at 0.03 - ln(u) * 0.12 seconds with u at least 0.001, so the last possible one
  // starts near 0.86 s. A rattle of 0 skips them.
  if (rattle > 0) addGrains(out, noise, 25, 0.03f, 0.12f, 1800, 4000, rattle);
  return out;
}

}  // namespace

Samples wood() {
  Samples out(static_cast<size_t>(samplesFor(0.45f)));
  Noise noise(5);
  addCrack(out, noise, 0, 1);
  addCrack(out, noise, 0.06f, 0.5f);
  addGrains(out, noise, 12, 0.07f, 0.05f, 900, 2500, 0.4f);
  return out;
}

// Tinkles start by 0.6 s and ring for at most 7 * 0.04 = 0.28 s, so the last falling glass fits
// within the 0.9 s.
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
  // The low-pass at 300 Hz removes most of the noise's energy, hence the high gain.
  addBurst(out, noise, 0, Biquad(K::LowPass, 300, 0.7f), 0.002f, 0.03f, 3.0f);
  addModes(out, 0, {{150, 0.35f, 0.8f}, {330, 0.25f, 0.5f}, {610, 0.15f, 0.35f}, {980, 0.08f, 0.2f}});
  return out;
}

Samples fence() {
  return metal(1.0f, 17, {{480, 0.5f, 0.5f}, {1170, 0.35f, 0.45f}, {1990, 0.25f, 0.3f}, {3010, 0.15f, 0.25f},
                          {4230, 0.1f, 0.15f}}, 0.6f);
}

Samples mailBox() {
  Samples out = metal(0.5f, 19, {{820, 0.15f, 0.5f}, {1870, 0.1f, 0.35f}, {3150, 0.06f, 0.2f}}, 0);
  // metal() keeps its generator to itself, so the dull thump needs its own, with another seed to
  // give different noise.
  Noise noise(20);
  addBurst(out, noise, 0, Biquad(K::LowPass, 220, 0.7f), 0.002f, 0.04f, 2.5f);
  return out;
}

// The 210 Hz mode has a decay of 0.9 s, so it is still at about a fifth of its level when the clip
// ends; the fade-out in finish() closes it without a click.
Samples pole() {
  return metal(1.4f, 29, {{210, 0.9f, 0.6f}, {577, 0.6f, 0.5f}, {1131, 0.35f, 0.35f}, {1870, 0.2f, 0.2f}}, 0.2f);
}

Samples brickWall() {
  Samples out(static_cast<size_t>(samplesFor(1.2f)));
  Noise noise(31);
  addModes(out, 0, {{80, 0.15f, 1.0f}});
  addBurst(out, noise, 0, Biquad(K::LowPass, 600, 0.7f), 0.002f, 0.06f, 2.0f);
  // With a spread of 0.25 s a grain can be drawn as late as 1.7 s. One that starts past the end
  // adds nothing.
  addGrains(out, noise, 70, 0.01f, 0.25f, 300, 2000, 1.2f);
  return out;
}

Samples explosion(float seconds, uint32_t seed, float boomHz) {
  Samples out(static_cast<size_t>(samplesFor(seconds)));
  Noise noise(seed);
  Biquad dark(K::LowPass, 4000, 0.8f);
  Phase boom;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    // Retuning costs a sine and a cosine, so it is done every 32 samples. set() leaves the
    // filter's memory alone, which keeps the sweep continuous. For 1.6 s the cutoff falls from
    // 4000 to 180 Hz in 0.96 s, then holds.
    if (i % 32 == 0) dark.set(glide(4000, 180, t, seconds * 0.6f), 0.8f);
    float body = dark(noise.next()) * strike(t, 0.004f, seconds * 0.22f);
    // The falling pitch is accumulated in `boom` rather than computed from t, which would bend the
    // pitch wrongly as the frequency changes. A boomHz of 70 drops to 35 in 0.4 s.
    float sub = std::sin(kTau * boom.step(glide(boomHz, boomHz * 0.5f, t, 0.4f))) * strike(t, 0.003f, 0.3f);
    out[i] = body * 1.6f + sub;
  }
  // Added after the loop because the loop assigns samples instead of adding to them. The
  // saturation comes last so that it squeezes blast and click together.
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
    // An 8 Hz low-pass leaves very little of white noise, so it is scaled up by 12; the absolute
    // value turns it into a loudness. Each pass draws twice from the generator, once for the swell
    // and once for the hiss.
    float swell = std::fabs(sway(noise.next())) * 12;
    // Rises from 0.15 to 0.25 s and falls from 0.85 to 1.15 s. Beyond that the product is
    // negative, and the fmax below turns it into silence instead of inverted noise.
    float env = std::fmin((t - 0.15f) / 0.1f, 1.0f) * std::fmin((1.15f - t) / 0.3f, 1.0f);
    out[i] += leaves(noise.next()) * swell * std::fmax(env, 0.0f) * 0.5f;
  }
  // The trunk lands at 0.9 s, while the leaves are still fading.
  addBurst(out, noise, samplesFor(0.9f), Biquad(K::LowPass, 250, 0.7f), 0.003f, 0.05f, 2.0f);
  return out;
}

Samples car() {
  Samples out = metal(1.4f, 41, {{310, 0.4f, 0.5f}, {760, 0.3f, 0.4f}, {1330, 0.2f, 0.3f}, {2140, 0.1f, 0.25f}}, 0.8f);
  Noise noise(43);
  addBurst(out, noise, 0, Biquad(K::LowPass, 5000, 0.7f), 0.001f, 0.1f, 2.0f);
  // Glass starts within the first half second, over the ringing body and the crash noise.
  addTinkles(out, noise, 40, 0.02f, 0.5f, 0.3f);
  return out;
}

Samples house() {
  Samples out(static_cast<size_t>(samplesFor(2.6f)));
  Noise noise(47);
  Biquad rumble(K::LowPass, 250, 0.8f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = at(static_cast<int>(i));
    // The 45 Hz tone is steady, so its phase can come straight from t. The 0.1 s attack makes the
    // collapse swell up instead of striking.
    out[i] = (rumble(noise.next()) * 3 + std::sin(kTau * 45 * t) * 0.4f) * strike(t, 0.1f, 1.0f);
  }
  addGrains(out, noise, 150, 0.05f, 0.5f, 200, 1800, 1.0f);
  // Three separate heavy falls over the rumble, each with a fresh copy of the filter.
  for (float t : {0.3f, 0.75f, 1.3f}) addBurst(out, noise, samplesFor(t), Biquad(K::LowPass, 180, 0.7f), 0.004f, 0.08f, 2.5f);
  return out;
}

}  // namespace content::recipes
