// Cost of loading a scene file: reading, checking every name and value, and building the objects.
// Run a Release build, e.g.
//   build/release/bench/stomptown_bench --benchmark_filter=SceneFile

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/mesh.h"
#include "platform/scene/scene_file.h"
#include "platform/store/store.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// A street of 100 props, each a root with nine parts: 1,000 objects with meshes, colliders,
// bodies and a reference per prop, plus one template.
std::string streetFile() {
  // The text opens with one template and an unclosed "objects" array. The loop adds the props and
  // the return line closes the array.
  std::string s = R"({"version": 1,
  "templates": [{"name": "Debris", "components": [{"class": "MeshRenderer", "fields": {"meshName": "bench.cube"}},
                                                 {"class": "Rigidbody", "fields": {"mass": 2}}]}],
  "objects": [)";
  for (int i = 0; i < 100; ++i) {
    std::string name = "Prop" + std::to_string(i);
    s += i ? ",\n" : "\n";
    // Props stand two units apart along x and turn seven degrees more each, wrapped below 360:
    // prop 60 is at x = 120 with a yaw of 420 % 360 = 60.
    s += R"({"name": ")" + name + R"(", "tag": "Prop", "layer": 3, "position": [)" + std::to_string(i * 2) +
         R"(, 0, 5], "rotation": [0, )" + std::to_string(i * 7 % 360) + R"(, 0], "components": [
      {"class": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}},
      {"class": "Rigidbody", "fields": {"mass": 40, "isKinematic": true}},
      {"class": "Camera", "enabled": false, "fields": {"fieldOfView": 40}}], "children": [)";
    // One root and nine parts make ten objects a prop, so 100 props give the 1,000 that the
    // benchmark below reports as items. Changing either loop means changing that count too.
    for (int k = 0; k < 9; ++k)
      s += std::string(k ? ", " : "") + R"({"name": "Part)" + std::to_string(k) + R"(", "position": [0, )" +
           std::to_string(k) + R"(, 0], "components": [{"class": "MeshRenderer", "fields": {"meshName": "bench.cube"}}]})";
    s += "]}";
  }
  return s + "\n]}\n";
}

// Every call gives a world with its own empty store and an empty catalogue, so no iteration sees
// objects or saved values left by the one before.
std::unique_ptr<World> freshWorld() {
  return std::make_unique<World>(std::make_unique<MemoryStore>(), SceneCatalogue{});
}

void BM_SceneFileLoad1000Objects(benchmark::State& state) {
  MeshBuilder cube("bench.cube");
  cube.box({0, 0.5f, 0}, Vec3::one(), Color::white());
  // The scene text names its mesh "bench.cube", so the mesh is registered under that name before
  // the first load.
  MeshLibrary::global().put("bench.cube", cube.share());
  const std::string path = (std::filesystem::temp_directory_path() / "stomptown-scene-bench.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loop reads it.
  std::ofstream(path) << streetFile();

  for (auto _ : state) {
    state.PauseTiming();
    auto world = freshWorld();
    state.ResumeTiming();
    SceneFileLoad load = loadSceneFile(*world, path);
    if (!load.ok()) state.SkipWithError(load.error->line().c_str());
    benchmark::DoNotOptimize(load.roots.data());
    state.PauseTiming();
    // Destroying the world here, with the clock stopped, keeps the teardown of 1,000 objects out
    // of the measured time.
    world.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SceneFileLoad1000Objects)->Unit(benchmark::kMillisecond);

// N top-level objects, each referring to another by name: the time should grow with N, not N².
void BM_SceneFileReferences(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string s = R"({"version": 1, "objects": [)";
  // Object i refers to object n - 1 - i. With n = 5000, O0 names O4999, which comes last in the
  // text, and O4999 names O0, so half of the references point forward and half back.
  for (int i = 0; i < n; ++i)
    s += std::string(i ? ", " : "") + R"({"name": "O)" + std::to_string(i) +
         R"(", "components": [{"class": "AnimalPose", "fields": {"body": {"object": "O)" + std::to_string(n - 1 - i) +
         R"("}}}]})";
  s += "]}";
  for (auto _ : state) {
    state.PauseTiming();
    auto world = freshWorld();
    state.ResumeTiming();
    SceneFileLoad load = loadSceneText(*world, s, "references.json");
    if (!load.ok()) state.SkipWithError(load.error->line().c_str());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
// Each size is four times the one before, so linear loading takes about four times as long per
// step and quadratic loading about sixteen times.
BENCHMARK(BM_SceneFileReferences)->Arg(5000)->Arg(20000)->Arg(80000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
