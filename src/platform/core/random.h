#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The game's one source of random numbers; a fixed seed replays every draw.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
