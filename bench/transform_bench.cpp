#include <benchmark/benchmark.h>

#include <vector>

#include "platform/store/store.h"
#include "platform/core/world.h"

namespace {

// The world position of a leaf six levels deep, read 10,000 times with nothing moving.
void BM_DeepLeafPosition(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  engine::GameObject* at = nullptr;
  for (int depth = 0; depth < 6; ++depth) {
    at = &world.createObject("level", at);
    at->transform().setPosition(at->transform().position() + engine::Vec3{1, 0.5f, 0});
    at->transform().rotate({0, 15, 0});
  }
  for (auto _ : state) {
    engine::Vec3 sum;
    for (int i = 0; i < 10000; ++i) sum = sum + at->transform().position();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DeepLeafPosition)->Unit(benchmark::kMicrosecond);

// A frame of 10,000 transforms (1,000 blocks of a parent and nine props) in which one prop
// moves, and a consumer that follows all of them learns which one.
void BM_FrameOneOfTenThousandMoves(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  std::vector<engine::Transform*> all;
  for (int b = 0; b < 1000; ++b) {
    auto& block = world.createObject("block");
    block.transform().setPosition({static_cast<float>(b % 40) * 10, 0, static_cast<float>(b / 40) * 10});
    all.push_back(&block.transform());
    for (int i = 0; i < 9; ++i) {
      auto& prop = world.createObject("prop", &block);
      prop.transform().setPosition({static_cast<float>(i), 0, 1});
      all.push_back(&prop.transform());
    }
  }
  engine::TransformWatch watch;
  for (engine::Transform* t : all) watch.add(*t);
  std::vector<engine::Transform*> moved;
  world.frame(1.0f / 60);
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    all[4321]->setPosition({x, 0, 0});
    world.frame(1.0f / 60);
    watch.drain(moved);
    benchmark::DoNotOptimize(moved.data());
  }
  state.counters["moved"] = static_cast<double>(moved.size());
}
BENCHMARK(BM_FrameOneOfTenThousandMoves)->Unit(benchmark::kMicrosecond);

// The same city with one block (a parent and its nine props) moving each frame.
void BM_FrameOneBlockMoves(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  engine::TransformWatch watch;
  engine::GameObject* moving = nullptr;
  for (int b = 0; b < 1000; ++b) {
    auto& block = world.createObject("block");
    if (b == 500) moving = &block;
    watch.add(block.transform());
    for (int i = 0; i < 9; ++i) watch.add(world.createObject("prop", &block).transform());
  }
  std::vector<engine::Transform*> moved;
  world.frame(1.0f / 60);
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    moving->transform().setPosition({x, 0, 0});
    world.frame(1.0f / 60);
    watch.drain(moved);
    benchmark::DoNotOptimize(moved.data());
  }
  state.counters["moved"] = static_cast<double>(moved.size());
}
BENCHMARK(BM_FrameOneBlockMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
