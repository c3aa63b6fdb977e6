#pragma once

#include "content/animals_animation.h"
#include "platform/object.h"

// The animal as the levels and the Sandbox make it: per-kind settings, and a frame of body,
// head, tail, mouth, fists and fire (from a scene file) dressed with a kind's model.
namespace content {

struct KindData {
  const char* label;
  int animals;     // indices the kind's selection screen offers
  int selected;    // the selected index
  float maxSpeed;  // m/s
  float mass;      // kg
  float delay;     // seconds of an attack window
  engine::GameObject& (*model)(engine::GameObject&, int);
};

/// The meshes of the attack effects ("sandbox.flame", "sandbox.shockwave"); again does nothing.
void defineEffectMeshes();

/// The settings of a kind, with the index its selection screen chose.
KindData kindData(AnimalKind kind);

/// The pivot sits this far below the animal's collider, so the ground probe reaches.
inline constexpr float kFeetSink = 0.03f;

}  // namespace content

class DinoController;

namespace content {

/// Gives an animal frame the kind's model `modelIndex` and sizes its body, head and tail to it,
/// standing at its parent's origin facing +z. Null when the frame lacks one of its parts.
DinoController* dressAnimal(engine::GameObject& animal, AnimalKind kind, const KindData& data, int modelIndex);
}  // namespace content
