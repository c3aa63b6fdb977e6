#pragma once

#include "app/cli.h"
#include "platform/core/world.h"

namespace app {

/// The exit code of a headless run whose scene cannot be built (a missing or broken city or
/// Sandbox file): unreadable input, as for a bad flag or scenario line.
inline constexpr int kUnplayableScene = 2;

/// Runs the game without a window at the fixed step of the options: the scenario, else a short
/// unattended session. Returns the process exit code; kUnplayableScene as soon as a scene cannot
/// be built.
int runHeadless(engine::World& world, const Options& options);

/// Frames a demo plays when --frames does not say: ten minutes at the default step.
inline constexpr int kDemoFrames = 36000;

/// The autopilot plays the level the saved keys name, printing a line per mission event: 0 on
/// the completion panel, 1 on the failure panel, 3 when the frame budget runs out first, 2 when
/// the level's city cannot be built.
int runDemo(engine::World& world, const Options& options);

/// Runs from start-up to a few seconds in the main menu and prints what happened.
int runSession(engine::World& world, const Options& options);

}  // namespace app
