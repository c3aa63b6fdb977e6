#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

// Keeps a camera out of buildings: a camera that wants to stand at a spot and look at a pivot
// (its animal) stands in front of the first solid static collider on the line between the two.
namespace animal {

/// Metres in front of a solid that a pulled-in camera keeps, along its line of sight.
inline constexpr float kCameraClearance = 1.0f;

/// Whether a collider hides the pivot from the camera: static, not a trigger, not on `ignore` or
/// below it, and a building's size (a triangle mesh, or a box at least 4 m across two of its
/// axes). Props, walkers and animals do not count: they are small or move with a body.
bool hidesTheView(const engine::Collider& collider, const engine::GameObject* ignore);

/// How far from `pivot` towards `spot` a camera may stand: the distance to `spot` when nothing
/// solid is in between, else the first solid's distance less the clearance (never below 0).
float clearDistance(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot, const engine::GameObject* ignore);

/// The pull of one camera, smoothed: it closes in at once when a building comes between the
/// camera and its pivot, so that the view is never inside one, and eases back out over about
/// a second of game time once the way is clear again, so that an edge does not make it jump.
class CameraClearance {
 public:
  /// Where to show a camera whose unhindered spot is `spot`, looking at `pivot`; `dt` in seconds
  /// of game time. `spot` itself, exactly, while nothing is in the way.
  engine::Vec3 place(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot, const engine::GameObject* ignore,
                     float dt);
  /// Metres the camera stands nearer to its pivot than its spot.
  float pulledIn() const { return pulled_; }

 private:
  float pulled_ = 0;  // metres in from the spot, along the line to the pivot
};

}  // namespace animal
