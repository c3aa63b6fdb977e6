#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace engine {
class World;
}

// What the animal screens do to their selection stage.
namespace menus {

/// Shows the backdrop of the city the player chose (saved keys "Env1", "Env2") and hides the
/// other; with neither key at 1 both stay as they are, and with both the second city wins.
void showChosenCity(engine::World& world, const engine::Ref<engine::GameObject>& toonCity,
                    const engine::Ref<engine::GameObject>& urbanCity);

/// Flies the stage camera to stand i: one second, linear, in the camera parent's space; a new
/// flight takes over from the last. Without a tween system or a camera, or for a negative i,
/// nothing moves; a stand with no position or no orientation leaves that part as it is.
/// `rot` holds Euler degrees in x, y, z; w is unused.
void flyToStand(engine::World& world, const engine::Ref<engine::GameObject>& camera, const std::vector<engine::Vec3>& pos,
                const std::vector<engine::Quat>& rot, int i);

}  // namespace menus
