#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "platform/core/world.h"

namespace testing_support {

/// A headless world on a memory store; `scenes` are simple builders by name, in build order.
std::unique_ptr<engine::World> makeWorld(
    std::vector<std::pair<std::string, std::function<void(engine::World&)>>> scenes = {}, uint64_t seed = 1);

/// Runs `frames` frames of `dt` seconds.
void run(engine::World& world, int frames, float dt = 1.0f / 60.0f);
/// Runs frames of `dt` until `seconds` of unscaled time have passed.
void runSeconds(engine::World& world, float seconds, float dt = 1.0f / 60.0f);

}  // namespace testing_support
