#pragma once

#include "platform/core/world.h"

// A small street of the city's meshes with the animals lined up on it, for looking at the
// renderer and the models (the Sandbox until its real content exists, screenshots, benchmarks).
namespace content {

/// Adds the street, a sun and a camera looking down it. Returns the camera object.
engine::GameObject& buildDemoStreet(engine::World& world);

/// Adds a canvas "DemoHud" with one of each control as a level's HUD uses them: a score
/// label, bars filled horizontally and radially, a pause button, a slider, a locked button,
/// the on-screen stick and buttons, a mission line and a score pop-up.
engine::GameObject& buildDemoHud(engine::World& world);

}  // namespace content
