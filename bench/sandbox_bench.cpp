// A steady frame of the Sandbox, as the game wires it, with the progress store in a file and in
// SQLite's memory: the difference is what the store costs a frame. Run a Release build, e.g.
//   build/release/bench/stomptown_bench --benchmark_filter=Sandbox --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "state/Globalscript.h"

namespace {

constexpr float kFrame = 1.0f / 60;  // seconds, the headless step

// A fresh directory under $TMPDIR (or /tmp), removed afterwards.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                          "/stomptown-sandbox-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The dinosaur walking in a circle in the second city's sandbox, one frame per iteration.
void runSandbox(benchmark::State& state, const std::string& savePath) {
  app::Options options = app::headlessOptions(savePath);
  std::string notice;
  auto world = app::makeWorld(options, notice);
  if (!notice.empty()) {
    state.SkipWithError(notice.c_str());
    return;
  }
  world->store().setInt("ENV2", 1);
  auto index = world->catalogue().resolve("Sandbox");
  if (!index) {
    state.SkipWithError("no Sandbox scene");
    return;
  }
  world->loadScene(*index);
  world->input().setAxis("Vertical", 1);
  world->input().setAxis("Horizontal", 0.3f);
  for (int i = 0; i < 60; ++i) world->frame(kFrame);  // past the first frames' start-up work
  for (auto _ : state) world->frame(kFrame);
  int objects = 0;
  world->forEachObject([&](engine::GameObject&) { ++objects; });
  state.counters["objects"] = objects;
  state.SetLabel(world->activeSceneName());
}

void BM_SandboxFrameFileStore(benchmark::State& state) {
  TempDir dir;
  if (dir.path().empty()) {
    state.SkipWithError("could not make a temp directory");
    return;
  }
  runSandbox(state, dir.path() + "/progress.db");
}
BENCHMARK(BM_SandboxFrameFileStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SandboxFrameMemoryStore(benchmark::State& state) { runSandbox(state, ":memory:"); }
BENCHMARK(BM_SandboxFrameMemoryStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
