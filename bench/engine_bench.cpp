#include <benchmark/benchmark.h>

#include "platform/store.h"
#include "platform/world.h"

namespace {

// A component with every frame hook overridden and doing nothing: the engine's own cost.
class Idle : public engine::Component {
 public:
  void fixedUpdate() override { benchmark::ClobberMemory(); }
  void update() override { benchmark::ClobberMemory(); }
  void lateUpdate() override { benchmark::ClobberMemory(); }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    // Objects of ten components each, as props and people carry a few.
    static engine::GameObject* holder = nullptr;
    if (i % 10 == 0) holder = &world.createObject("o" + std::to_string(i));
    holder->addComponent<Idle>();
  }
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["components"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DelayedCallsDue(benchmark::State& state) {
  // 1,000 components each with a delayed call pending; measures servicing them every frame.
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  std::vector<Idle*> idle;
  for (int i = 0; i < 1000; ++i) idle.push_back(&world.createObject("o").addComponent<Idle>());
  for (auto* c : idle) c->invoke("never", 1e9f);
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
}
BENCHMARK(BM_DelayedCallsDue)->Unit(benchmark::kMicrosecond);

}  // namespace
