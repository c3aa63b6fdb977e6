#pragma once

#include "app/cli.h"
#include "platform/world.h"

namespace app {

/// Plays the world in a desktop window until it is closed or the game quits. With a script,
/// runs the scenario drawing every frame, then writes the screenshot if one was asked for.
/// Returns the process exit code (2 when no window or GL context can be made).
int runWindowed(engine::World& world, const Options& options);

}  // namespace app
