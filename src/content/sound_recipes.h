#pragma once

// The recipe of each clip the game makes: a function that synthesises its raw samples (peaks
// anywhere, not yet faded; sounds.cpp finishes them).

#include <array>
#include <cstdint>
#include <vector>

namespace content::recipes {

using Samples = std::vector<float>;

// Voices, tunes and the interface (sounds_voices.cpp).
Samples roar();
Samples music();
Samples click();
Samples horn();
Samples failed();
Samples complete();
Samples loading();
/// A cry: a voice (pitch rising then falling, with vibrato and breath) through three formants.
Samples scream(uint32_t seed, float startHz, float peakHz, float endHz, std::array<float, 3> formants);

// What breaks (sounds_impacts.cpp).
Samples wood();
Samples streetLight();
Samples barrel();
Samples fence();
Samples mailBox();
Samples pole();
Samples brickWall();
/// A blast: crack, noise that darkens as it dies, and a falling boom underneath.
Samples explosion(float seconds, uint32_t seed, float boomHz);
Samples tree();
Samples car();
Samples house();

}  // namespace content::recipes
