#pragma once

#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"

namespace engine {

/// The cost floor of a frame, for benchmarks and tools: what Bullet and Detour alone take for
/// the bodies and agents that the world holds now, without any of our bookkeeping around them.
/// Each call copies the current state into a bare world or crowd, measures it and frees it, so
/// the live world is left exactly as it was. Costs are seconds on the steady clock.
namespace bare {

/// Seconds that a plain Bullet world, holding copies of every collision object of `physics`
/// (same shapes, poses, velocities, masses, filters, sleeping states), takes for `steps` steps
/// of `dt`. The copy runs a few untimed steps first, so that its broadphase and contact
/// manifolds have settled as the live world's have. 0 when `steps` is 0.
double physicsSteps(PhysicsWorld& physics, int steps, float dt = 0.02f);

/// Seconds that a plain Detour crowd on the same navmesh, holding copies of every active agent
/// of `navigation` (same settings, positions, velocities, targets and paths), takes for one
/// update of `dt`. 0 when there is no navmesh or no agent.
double crowdUpdate(Navigation& navigation, float dt);

/// What the copies held, for reports.
struct Counts {
  int objects = 0;  // collision objects in the bare physics world
  int agents = 0;   // agents in the bare crowd
};
Counts lastCounts();

}  // namespace bare
}  // namespace engine
