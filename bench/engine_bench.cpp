#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/pool.h"
#include "platform/store/store.h"
#include "platform/core/world.h"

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

// A prop at rest: a component with no frame hooks, as most of a city is.
class Resting : public engine::Component {
 public:
  int hits = 0;
};

// One that thinks every frame.
class Thinker : public engine::Component {
 public:
  void update() override { benchmark::ClobberMemory(); }
};

void BM_FrameWithFewThinkers(benchmark::State& state) {
  // 10,000 components, of which 100 override update: the frame should cost the 100.
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  engine::GameObject* holder = nullptr;
  for (int i = 0; i < 10000; ++i) {
    if (i % 10 == 0) holder = &world.createObject("o" + std::to_string(i));
    if (i % 100 == 0) holder->addComponent<Thinker>();
    else holder->addComponent<Resting>();
  }
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["components"] = 10000;
  state.counters["thinkers"] = 100;
}
BENCHMARK(BM_FrameWithFewThinkers)->Unit(benchmark::kMicrosecond);

// Debris as effects make it: a root with a component and a child.
engine::GameObject& makeDebris(engine::World& world) {
  engine::GameObject& debris = world.createObject("Debris");
  debris.addComponent<Resting>();
  world.createObject("Shard", &debris).addComponent<Resting>();
  debris.setActive(false);
  return debris;
}

// A city of resting props for the spawns to happen among.
void fillCity(engine::World& world) {
  for (int i = 0; i < 10000; ++i) world.createObject("prop").addComponent<Resting>();
}

// Each frame spawns 1,000 copies of a template and destroys last frame's, without a pool.
class Spawner : public engine::Component {
 public:
  engine::GameObject* debris = nullptr;
  std::vector<engine::GameObject*> live;
  void update() override {
    for (engine::GameObject* o : live) world().destroy(*o);
    live.clear();
    for (int i = 0; i < 1000; ++i) {
      engine::GameObject& o = world().instantiate(*debris, {float(i), 0, 0}, engine::Quat::identity());
      o.setActive(true);
      live.push_back(&o);
    }
  }
};

void BM_SpawnAndDestroyUnpooled(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  fillCity(world);
  auto& spawner = world.createObject("spawner").addComponent<Spawner>();
  spawner.debris = &makeDebris(world);
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnAndDestroyUnpooled)->Unit(benchmark::kMicrosecond);

// As the unpooled spawner, through a pool: copies are given back and taken again.
class PooledSpawner : public engine::Component {
 public:
  engine::Pool* pool = nullptr;
  std::vector<engine::GameObject*> live;
  void update() override {
    for (engine::GameObject* o : live) pool->giveBack(*o);
    live.clear();
    for (int i = 0; i < 1000; ++i) live.push_back(pool->take({float(i), 0, 0}));
  }
};

void BM_SpawnAndGiveBackPooled(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  fillCity(world);
  engine::Pool pool(world, makeDebris(world));
  pool.prewarm(1000);
  auto& spawner = world.createObject("spawner").addComponent<PooledSpawner>();
  spawner.pool = &pool;
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnAndGiveBackPooled)->Unit(benchmark::kMicrosecond);

// The same frame with its phases' costs, as --verbose reports them.
void BM_FramePhases(benchmark::State& state) {
  engine::World world(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
  fillCity(world);
  for (int i = 0; i < 100; ++i) world.createObject("thinker").addComponent<Thinker>();
  for (auto _ : state) world.frame(1.0f / 60);
  const engine::FrameCosts& costs = world.frameCosts();
  for (int i = 0; i < engine::FrameCosts::kPhases; ++i) {
    auto phase = static_cast<engine::FrameCosts::Phase>(i);
    std::string key(engine::FrameCosts::name(phase));
    key += "_us";
    state.counters[key] = costs[phase].total * 1e6 / double(costs.frames);
  }
}
BENCHMARK(BM_FramePhases)->Unit(benchmark::kMicrosecond);

}  // namespace
