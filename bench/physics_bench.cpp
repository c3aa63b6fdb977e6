#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/store/store.h"
#include "platform/core/world.h"

namespace {

constexpr float kStep = engine::Time::kFixedStep;

// A city floor of static boxes (slabs under one parent, as scenes group them) and bodies
// dropped onto the middle of it, thrown again every second so that they keep falling and
// rolling instead of going to sleep.
class Drop {
 public:
  Drop(int statics, int bodies)
      : world_(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1),
        physics_(world_.addSystem(std::make_unique<engine::PhysicsWorld>())) {
    engine::GameObject& city = world_.createObject("City");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(statics))));
    for (int i = 0; i < statics; ++i) {
      engine::GameObject& slab = world_.createObject("Slab", &city);
      slab.transform().setLocalPosition({(i % side - side / 2) * 2.0f, -0.25f, (i / side - side / 2) * 2.0f});
      slab.addComponent<engine::BoxCollider>().setSize({2, 0.5f, 2});
    }
    for (int i = 0; i < bodies; ++i) {
      engine::GameObject& o = world_.createObject("Body");
      if (i % 2) o.addComponent<engine::SphereCollider>().setRadius(0.3f);
      else o.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
      bodies_.push_back(&o.addComponent<engine::Rigidbody>());
    }
    throwAll();
  }

  engine::PhysicsWorld& physics() { return physics_; }
  engine::World& world() { return world_; }
  engine::GameObject& slab(int i) { return *world_.find("City")->children()[i]; }

  void throwAll() {
    auto& random = world_.random();
    for (engine::Rigidbody* body : bodies_) {
      body->transform().setLocalPosition({random.range(-8.0f, 8.0f), random.range(1.0f, 6.0f), random.range(-8.0f, 8.0f)});
      body->setVelocity({random.range(-3.0f, 3.0f), 0, random.range(-3.0f, 3.0f)});
    }
  }

  // One physics step; every 50th throws the bodies again, outside the timing.
  void step(benchmark::State& state) {
    if (++steps_ % 50 == 0) {
      state.PauseTiming();
      throwAll();
      state.ResumeTiming();
    }
    physics_.fixedStep(world_, kStep);
  }

  void report(benchmark::State& state) {
    auto counts = physics_.counts();
    state.counters["statics"] = counts.staticColliders;
    state.counters["bodies"] = counts.bodies;
    state.counters["manifolds"] = counts.manifolds;
    state.counters["touching"] = counts.touchingPairs;
  }

 private:
  engine::World world_;
  engine::PhysicsWorld& physics_;
  std::vector<engine::Rigidbody*> bodies_;
  int steps_ = 0;
};

// The whole step: pushing moved transforms, the simulation, pulling poses, contact diffing and
// dispatch.
void BM_PhysicsStep(benchmark::State& state) {
  Drop drop(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 25; ++i) drop.physics().fixedStep(drop.world(), kStep);
  for (auto _ : state) drop.step(state);
  drop.report(state);
}
BENCHMARK(BM_PhysicsStep)
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with a trigger zone over the drop: trigger pairs are tested again at the poses each
// step ends with.
void BM_PhysicsStepWithTrigger(benchmark::State& state) {
  Drop drop(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine::GameObject& zone = drop.world().createObject("Zone");
  zone.transform().setLocalPosition({0, 2, 0});
  auto& box = zone.addComponent<engine::BoxCollider>();
  box.setSize({16, 4, 16});
  box.setTrigger(true);
  for (int i = 0; i < 25; ++i) drop.physics().fixedStep(drop.world(), kStep);
  for (auto _ : state) drop.step(state);
  drop.report(state);
}
BENCHMARK(BM_PhysicsStepWithTrigger)
    ->Args({10000, 100})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Contact starts and ends found by diffing the manifolds against the last step's pairs, alone.
// The bodies rest on the slabs, so every manifold is a touching pair.
void BM_PhysicsContactDiff(benchmark::State& state) {
  Drop drop(10000, static_cast<int>(state.range(0)));
  for (int i = 0; i < 40; ++i) drop.physics().fixedStep(drop.world(), kStep);
  for (auto _ : state) drop.physics().findContacts();
  drop.report(state);
}
BENCHMARK(BM_PhysicsContactDiff)
    ->Arg(100)
    ->Arg(450)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Looking for objects that game code moved (nothing did) and pushing forces: statics cost
// nothing here, bodies are still looked at one by one.
void BM_PhysicsTransformWatch(benchmark::State& state) {
  Drop drop(static_cast<int>(state.range(0)), 100);
  for (int i = 0; i < 25; ++i) drop.physics().fixedStep(drop.world(), kStep);
  for (auto _ : state) drop.physics().syncToSimulation();
  drop.report(state);
}
BENCHMARK(BM_PhysicsTransformWatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A city at rest where game code moves one static slab a little every step (a door, a lift):
// the step should cost what the one slab costs, not what watching all of them costs.
void BM_PhysicsOneStaticMoves(benchmark::State& state) {
  Drop drop(static_cast<int>(state.range(0)), 0);
  for (int i = 0; i < 25; ++i) drop.physics().fixedStep(drop.world(), kStep);
  engine::Transform& moving = drop.slab(0).transform();
  const engine::Vec3 home = moving.localPosition();
  int n = 0;
  for (auto _ : state) {
    moving.setLocalPosition(home + engine::Vec3{0, 0.01f * static_cast<float>(++n % 2), 0});
    drop.physics().fixedStep(drop.world(), kStep);
  }
  drop.report(state);
}
BENCHMARK(BM_PhysicsOneStaticMoves)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A downward ray against one layer, as the animal's ground probe casts every step.
void BM_PhysicsGroundProbe(benchmark::State& state) {
  Drop drop(10000, 100);
  for (int i = 0; i < 25; ++i) drop.physics().fixedStep(drop.world(), kStep);
  engine::RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 8 ? -8 : x + 0.37f;
    benchmark::DoNotOptimize(drop.physics().raycast({x, 1.1f, 0.5f}, {0, -1, 0}, 1.5f, 1 << 0, hit));
  }
}
BENCHMARK(BM_PhysicsGroundProbe)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
