// What the destructible city costs a frame: walkers on the crowd, and a city of props at rest,
// with some knocked and with all knocked; each beside the bare Detour update or Bullet step of
// the same agents and bodies, so the share of our own layer shows.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "city/NavMeshMovement.h"
#include "city/WoodFence.h"
#include "platform/navigation/nav_native.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

namespace {

constexpr float kStep = engine::Time::kFixedStep;  // one physics step a frame
constexpr float kHalf = 100;                       // metres: the ground is 200 m across

engine::GameObject& makeGround(engine::World& world) {
  engine::GameObject& ground = world.createObject("Ground");
  ground.tag = "Ground";
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<engine::BoxCollider>().setSize({2 * kHalf, 1, 2 * kHalf});
  return ground;
}

// Walkers on four-corner routes around blocks of a 200 m square, on the navmesh's crowd.
class Streets {
 public:
  explicit Streets(int walkers)
      : world_(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1),
        nav_(world_.addSystem(std::make_unique<engine::Navigation>())) {
    makeGround(world_).addComponent<engine::NavSurface>();
    auto& random = world_.random();
    for (int i = 0; i < walkers; ++i) {
      engine::GameObject& route = world_.createObject("Route");
      float x = random.range(-kHalf + 20, kHalf - 20), z = random.range(-kHalf + 20, kHalf - 20);
      for (engine::Vec3 corner : {engine::Vec3{x - 15, 0, z - 15}, engine::Vec3{x + 15, 0, z - 15},
                                  engine::Vec3{x + 15, 0, z + 15}, engine::Vec3{x - 15, 0, z + 15}})
        world_.createObject("Point", &route).transform().setPosition(corner);
      engine::GameObject& o = world_.createObject("Walker");
      o.tag = i % 2 ? "Male" : "Female";
      o.transform().setPosition(route.children()[0]->transform().position());
      o.addComponent<engine::NavAgent>();
      auto& w = o.addComponent<NavMeshMovement>();
      w.MovingPoints = &route;
      w.Referencmovingpoint = route.children()[1];
    }
    nav_.bake(world_);
    for (int i = 0; i < 30; ++i) world_.frame(1.0f / 60);  // first paths settle before timing
  }
  engine::World& world() { return world_; }
  engine::Navigation& nav() { return nav_; }

 private:
  engine::World world_;
  engine::Navigation& nav_;
};

void CityWalkersFrame(benchmark::State& state) {
  Streets streets(static_cast<int>(state.range(0)));
  for (auto _ : state) streets.world().frame(1.0f / 60);
  state.counters["agents"] = streets.nav().counts().agents;
}
BENCHMARK(CityWalkersFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void CityWalkersBareDetour(benchmark::State& state) {
  Streets streets(static_cast<int>(state.range(0)));
  dtCrowd& crowd = *streets.nav().native().crowd;
  for (auto _ : state) crowd.update(1.0f / 60, nullptr);
  state.counters["agents"] = streets.nav().counts().agents;
}
BENCHMARK(CityWalkersBareDetour)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 2,000 fences on a 45 by 45 grid 4 m apart; `knocked` of them are hit by the animal before timing.
class Props {
 public:
  Props(int knocked)
      : world_(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1),
        physics_(world_.addSystem(std::make_unique<engine::PhysicsWorld>())) {
    makeGround(world_);
    for (int i = 0; i < 2000; ++i) {
      engine::GameObject& o = world_.createObject("Fence");
      o.transform().setPosition({(i % 45) * 4.0f - 90, 0, (i / 45) * 4.0f - 90});
      auto& box = o.addComponent<engine::BoxCollider>();
      box.setSize({2, 1.2f, 0.2f});
      box.setCenter({0, 0.6f, 0});
      fences_.push_back(&o.addComponent<WoodFence>());
    }
    engine::GameObject& animal = world_.createObject("Animal");
    animal.tag = "Player";
    animal.transform().setPosition({0, 50, 0});
    auto& head = animal.addComponent<engine::BoxCollider>();
    world_.frame(kStep);
    // The knock as a contact of the animal's body delivers it.
    engine::Collision touch;
    touch.collider = &head;
    Globalscript::checkMovement = true;
    for (int i = 0; i < knocked; ++i) fences_[static_cast<size_t>(i) * 2000 / knocked]->onCollisionEnter(touch);
    world_.frame(kStep);
  }
  engine::World& world() { return world_; }
  engine::PhysicsWorld& physics() { return physics_; }

 private:
  engine::World world_;
  engine::PhysicsWorld& physics_;
  std::vector<WoodFence*> fences_;
};

// While the knocked fences fly and fall: 100 steps, well inside the 3 s before they vanish.
constexpr int kMovingSteps = 100;

void CityPropsFrame(benchmark::State& state) {
  Props props(static_cast<int>(state.range(0)));
  for (auto _ : state) props.world().frame(kStep);
  state.counters["bodies"] = props.physics().counts().bodies;
}
BENCHMARK(CityPropsFrame)->Arg(0)->Arg(50)->Arg(2000)->Iterations(kMovingSteps)->Unit(benchmark::kMicrosecond);

void CityPropsBareBullet(benchmark::State& state) {
  Props props(static_cast<int>(state.range(0)));
  for (auto _ : state) props.physics().simulate(kStep);
  state.counters["bodies"] = props.physics().counts().bodies;
}
BENCHMARK(CityPropsBareBullet)->Arg(0)->Arg(50)->Arg(2000)->Iterations(kMovingSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
