#pragma once

#include "platform/world.h"

// A small street of the city's meshes with the animals lined up on it, for looking at the
// renderer and the models (the Sandbox until its real content exists, screenshots, benchmarks).
namespace content {

/// Adds the street, a sun and a camera looking down it. Returns the camera object.
engine::GameObject& buildDemoStreet(engine::World& world);

}  // namespace content
