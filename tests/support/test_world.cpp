/*
 * Builds worlds for tests from simple scene builders and steps them by a fixed frame time.
 */
#include "support/test_world.h"

#include <cmath>

namespace testing_support {

std::unique_ptr<engine::World> makeWorld(
    std::vector<std::pair<std::string, std::function<void(engine::World&)>>> scenes, uint64_t seed) {
  engine::SceneCatalogue catalogue;
  // The lambda holds its own copy of the builder, which outlives the scenes parameter.
  for (auto& [name, build] : scenes)
    catalogue.add({name, nullptr, [b = build](engine::World& w, std::shared_ptr<void>) { b(w); }});
  return std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), std::move(catalogue), seed);
}

void run(engine::World& world, int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.frame(dt);
}

void runSeconds(engine::World& world, float seconds, float dt) {
  // Rounding keeps a quotient just under a whole number from losing a frame: 0.25 s at 1/60 s
  // gives 15.
  run(world, static_cast<int>(std::lround(seconds / dt)), dt);
}

}  // namespace testing_support
