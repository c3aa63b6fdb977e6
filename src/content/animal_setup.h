#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

class DinoController;

// Puts one animal of the catalogue into a scene: its model, its colliders sized to the model,
// and its figures (speed, attack window, mass, jump, effect) on the controller and the body.
// The Sandbox does it, and so does every scene that lays its animal out the same way.
namespace content {

inline constexpr const char* kAnimalEffectsFile = "scenes/AnimalEffects.json";

/// Loads the attack effects' templates (scenes/AnimalEffects.json) into the world, and defines
/// their meshes; an error line when the file does not load.
std::optional<std::string> loadAnimalEffects(engine::World& world);

/// Makes `animal` the animal `index` of `kind`. `animal` carries a CapsuleCollider, a Rigidbody,
/// an Animator and a DinoController, and the children Head and Tail (each with a BoxCollider),
/// Mouth, Fists and FireFx. The effect template must be loaded (loadAnimalEffects). Returns the
/// controller, or an error line naming what is missing.
struct DressedAnimal {
  DinoController* controller = nullptr;
  std::string error;
};
DressedAnimal dressAnimal(engine::GameObject& animal, keys::Kind kind, int index);

/// The bounds of the meshes under `root` in its own frame (as if it stood at the origin,
/// unturned); false when there are none.
bool modelBounds(engine::GameObject& root, engine::Vec3& lo, engine::Vec3& hi);

}  // namespace content
