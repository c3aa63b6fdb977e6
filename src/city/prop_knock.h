#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// The steps that every prop of the city shares when the animal knocks it.
namespace city {

/// Adds the rigid body that a knocked prop moves with (moving, under gravity), and scatters a
/// few bits of debris where it stood (for the first 250 props knocked in a frame). Past 250 in
/// one physics step, the bodies join over the next steps.
engine::Rigidbody& addPropBody(engine::Component& prop);
/// Pushes once along one of the prop's own axes, `force` newtons over one physics step.
void push(engine::Rigidbody& body, engine::Vec3 axis, float force);
/// A knocked prop touching the ground ends its knock 3 seconds later; every such contact
/// schedules one more removeRigidbody, and nothing cancels them.
void groundTest(engine::Component& prop, const engine::Collision& collision);
/// The settle ending: the prop keeps its place, static again and ready to be knocked anew.
void settle(engine::Component& prop);

}  // namespace city
