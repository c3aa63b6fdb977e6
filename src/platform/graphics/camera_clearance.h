#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// Keeps a camera out of buildings and out of its animal: a camera that wants to stand at a spot
// and look at a pivot (its animal) stands in front of the first solid static collider on the
// line between the two; where that leaves it too near to clear the animal's body, it rises
// round the pivot and looks down on the animal over its back instead.
namespace engine {

/// Metres in front of a solid that a pulled-in camera keeps, along its line of sight.
inline constexpr float kCameraClearance = 1.0f;
/// Metres from the animal's body that a camera keeps at the least; a big animal gets a share of
/// its size, so that the view shows the animal rather than a patch of its side.
inline constexpr float kBodyClearance = 2.0f;
inline constexpr float kBodyClearanceShare = 0.35f;

/// Whether a collider hides the pivot from the camera: static, not a trigger, not on `ignore` or
/// below it, and a building's size (a triangle mesh, or a box at least 4 m across two of its
/// axes). Props, walkers and animals do not count: they are small or move with a body.
bool hidesTheView(const engine::Collider& collider, const engine::GameObject* ignore);
/// Whether a collider has a building's size: a triangle mesh, or a box at least 4 m across two
/// of its axes.
bool buildingSized(const engine::Collider& collider);

/// How far from `pivot` towards `spot` a camera may stand: the distance to `spot` when nothing
/// solid is in between, else the first solid's distance less the clearance (never below 0).
float clearDistance(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot, const engine::GameObject* ignore);

/// The drawn parts of an animal's body, each a box in its own part's frame, taken as they stand
/// this frame. The body is what the animal's pose moves (the parts below its AnimalPose), else
/// everything it draws.
class AnimalBody {
 public:
  explicit AnimalBody(engine::GameObject* animal);
  /// Metres from `pivot` along the unit `direction` to the far side of the last part, grown by
  /// `margin` metres on every side, that the line enters within `length`; 0 when it meets none.
  float reach(engine::Vec3 pivot, engine::Vec3 direction, float length, float margin) const;
  /// Metres along the longest side of the upright box around the whole body; 0 with no parts.
  float size() const { return size_; }
  /// The corners of the upright box around the whole body (world); meaningless with no parts.
  engine::Vec3 low() const { return low_; }
  engine::Vec3 high() const { return high_; }
  bool empty() const { return parts_.empty(); }

 private:
  struct Part {
    engine::Mat4 toLocal;   // world to the part's mesh frame
    engine::Vec3 lo, hi;    // the mesh's bounds, in that frame
    engine::Vec3 unit;      // metres that one unit along each axis of that frame spans in the world
  };
  void addPart(const engine::Mat4& toWorld, engine::Vec3 lo, engine::Vec3 hi);

  std::vector<Part> parts_;
  engine::Vec3 low_, high_;  // the upright box around every part (world)
  float size_ = 0;
};

/// The pull and rise of one camera, smoothed: it closes in or rises at once when a building
/// comes between the camera and its pivot, so that the view is never inside a building nor
/// inside the animal, and eases back over about a second of game time once the way is clear
/// again, so that an edge does not make it jump.
class CameraClearance {
 public:
  /// Where to show a camera whose unhindered spot is `spot`, looking at `pivot` on `animal` (whose
  /// colliders never hide the view and whose body the camera keeps out of); `dt` in seconds of
  /// game time. `spot` itself, exactly, while nothing is in the way.
  engine::Vec3 place(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot, engine::GameObject* animal,
                     float dt);
  /// Metres the camera stands nearer to its pivot than its spot.
  float pulledIn() const { return pulled_; }
  /// Degrees the camera has risen round its pivot above the line to its spot. A camera looks down
  /// by as much more, so that the animal stays where it was in the view.
  float raised() const { return raised_; }

 private:
  float pulled_ = 0;  // metres in from the spot, along the line to the pivot
  float raised_ = 0;  // degrees above the line from the pivot to the spot, in the same upright plane
};

}  // namespace engine
