#pragma once

#include <memory>

#include "platform/graphics/animator.h"

namespace content {

enum class AnimalKind { Dinosaur, Gorilla, Snake };

/// The animation controller of an animal kind, made once and shared. Parameters: floats
/// "Forward", "Turn", "Jump"; bools "Fire", "OnGround"; triggers "Attack", "Attack1", "Attack2",
/// "Dead". States: "Grounded" (locomotion, the default), "Airborne", "breath fire",
/// "fly breath fire", "Attack", "Attack1", "Attack2", "Dead".
std::shared_ptr<const engine::AnimatorController> animalController(AnimalKind kind);

}  // namespace content
