#pragma once

#include "app/cli.h"
#include "platform/world.h"

namespace app {

/// Runs the game without a window at the fixed step of the options: the scenario, else a short
/// unattended session. Returns the process exit code.
int runHeadless(engine::World& world, const Options& options);

/// Plays a short unattended session from start-up and prints what happened.
int runDemo(engine::World& world, const Options& options);

}  // namespace app
