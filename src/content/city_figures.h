#pragma once

#include "platform/core/object.h"
#include "platform/core/world.h"

class GuardAlert;

// What the city's scene files leave to the builders: figures for the walkers and defenders they
// place bare, and the pool of score pop-up labels on the HUD.
namespace content {

/// A model on every walker and defender of the scene, legs striding with their speed, and the
/// defenders' animation controller, uniform, minimap dot and reach warning.
void dressFigures(engine::World& world);
/// The notices shown when a member of the herd or a walker is eaten, one per name, as the
/// display lists of every animal's eating.
void wireMeals(engine::World& world, engine::GameObject& canvas);
/// Gives the HUD's guard line every defender of the scene, so that it shows while the animal nears
/// one's reach; a scene without defenders leaves it hidden.
void warnOfGuards(engine::World& world, GuardAlert& alert);
/// The score pop-up spawner with its pool of labels, under `canvas`.
void makePopups(engine::GameObject& canvas);

}  // namespace content
