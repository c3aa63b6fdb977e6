#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_native.h"
#include "platform/navigation/navigation.h"
#include "platform/store/store.h"
#include "platform/core/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfCity = 200;  // metres: the ground is 400 m across

// A 400 m square of ground with 100 buildings on a 10 by 10 grid, 40 m apart.
class City {
 public:
  City()
      : world_(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1),
        nav_(world_.addSystem(std::make_unique<engine::Navigation>())) {
    engine::GameObject& ground = world_.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({2 * kHalfCity, 1, 2 * kHalfCity});
    ground.addComponent<engine::NavSurface>();
    engine::GameObject& buildings = world_.createObject("Buildings");
    for (int i = 0; i < 100; ++i) {
      engine::GameObject& b = world_.createObject("Building", &buildings);
      float height = 10 + (i % 5) * 5;
      b.transform().setPosition({(i % 10) * 40.0f - 180, height / 2, (i / 10) * 40.0f - 180});
      b.addComponent<engine::BoxCollider>().setSize({16, height, 16});
    }
  }

  engine::World& world() { return world_; }
  engine::Navigation& nav() { return nav_; }

  // Agents in the streets, each sent to a far corner of the city.
  void addWalkers(int count) {
    auto& random = world_.random();
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = world_.createObject("Walker");
      o.transform().setPosition(street(random));
      auto& agent = o.addComponent<engine::NavAgent>();
      agent.setDestination(street(random));
    }
    // Let the first path requests settle before anything is timed.
    for (int i = 0; i < 30; ++i) nav_.step(kFrame);
  }

 private:
  // A point between the buildings' rows.
  static engine::Vec3 street(engine::Random& random) {
    float across = random.range(-kHalfCity + 5, kHalfCity - 5);
    float lane = static_cast<float>(random.range(0, 9)) * 40 - 160;
    return random.range(0, 2) ? engine::Vec3{across, 0, lane} : engine::Vec3{lane, 0, across};
  }

  engine::World world_;
  engine::Navigation& nav_;
};

void NavBakeCity(benchmark::State& state) {
  City city;
  for (auto _ : state) benchmark::DoNotOptimize(city.nav().bake(city.world()));
  auto counts = city.nav().counts();
  state.counters["tiles"] = counts.tiles;
  state.counters["polygons"] = counts.polygons;
}
BENCHMARK(NavBakeCity)->Unit(benchmark::kMillisecond);

// A building falls across a street: carve it, then clear it again (two rebuilds of its tiles).
void NavObstacleToggle(benchmark::State& state) {
  City city;
  city.nav().bake(city.world());
  engine::GameObject& rubble = city.world().createObject("Rubble");
  rubble.transform().setPosition({-160, 1, -160});
  auto& obstacle = rubble.addComponent<engine::NavObstacle>();
  obstacle.setSize({20, 2, 12});
  for (auto _ : state) {
    obstacle.setEnabled(false);
    city.nav().step(0);
    obstacle.setEnabled(true);
    city.nav().step(0);
  }
}
BENCHMARK(NavObstacleToggle)->Unit(benchmark::kMicrosecond);

// One frame of our crowd: agents joining and teleport checks, the Detour update, poses written.
void NavCrowdStep(benchmark::State& state) {
  City city;
  city.nav().bake(city.world());
  city.addWalkers(static_cast<int>(state.range(0)));
  for (auto _ : state) city.nav().step(kFrame);
  state.counters["agents"] = city.nav().counts().agents;
}
BENCHMARK(NavCrowdStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same agents moved by Detour's crowd alone, for the ratio to NavCrowdStep.
void NavCrowdBareDetour(benchmark::State& state) {
  City city;
  city.nav().bake(city.world());
  city.addWalkers(static_cast<int>(state.range(0)));
  dtCrowd& crowd = *city.nav().native().crowd;
  for (auto _ : state) crowd.update(kFrame, nullptr);
  state.counters["agents"] = city.nav().counts().agents;
}
BENCHMARK(NavCrowdBareDetour)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
