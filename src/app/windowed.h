#pragma once

#include "app/cli.h"
#include "platform/core/world.h"

namespace app {

/// Plays the world in a desktop window until it is closed or the game quits. With a script,
/// runs the scenario drawing every frame, or one in thirty when a screenshot is asked for (no one
/// watches such a run), then draws the frame the script left and saves it as the screenshot.
/// Returns the process exit code (2 when no window or GL context can be made).
int runWindowed(engine::World& world, const Options& options);

}  // namespace app
