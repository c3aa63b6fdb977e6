#pragma once

#include "app/cli.h"
#include "platform/world.h"

namespace render {

/// Plays the world in a desktop window until it is closed or the game quits: an SDL window
/// with an OpenGL 3.3 core context, the 3D view and the canvas over it, keyboard, mouse, touch
/// and gamepads feeding the input. With a script, runs the scenario drawing every frame, then
/// writes the screenshot if one was asked for. Returns the process exit code (2 when no window
/// or GL context can be made).
int runWindowed(engine::World& world, const app::Options& options);

}  // namespace render
