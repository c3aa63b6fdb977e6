#include <benchmark/benchmark.h>

#include "content/sounds.h"

namespace {

// Making every clip the game plays, from nothing (the cache is bypassed): the cost of the
// first scene with a sound catalogue.
void BM_SynthesiseAllSounds(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (std::string_view name : content::soundNames()) {
      engine::ClipRef clip = content::synthesise(name);
      seconds += clip->length();
      benchmark::DoNotOptimize(clip->samples().data());
    }
  }
  state.counters["clips"] = static_cast<double>(content::soundNames().size());
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace
