#include "platform/core/random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Our own reduction, so the sequence does not depend on the standard library's distributions.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(engine_() % span);
}

float Random::range(float minInclusive, float maxInclusive) {
  double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  return minInclusive + static_cast<float>(unit) * (maxInclusive - minInclusive);
}

}  // namespace engine
