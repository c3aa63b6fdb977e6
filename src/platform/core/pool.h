#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;
class World;

/// Copies of one template kept for reuse, for things spawned often (pop-ups, effects, debris),
/// so that steady play makes and frees nothing.
///
/// A copy is made as instantiate makes it, so it keeps the template's settings. Given back,
/// it is hidden (its components get onDisable, its routines stop, its delayed calls are
/// cancelled) and parked. Taken again, its root is placed where asked, with the template's
/// scale, and shown: its components get onEnable again, but not awake or start, which ran at
/// first use, and their fields keep what they held when it was given back, so a component
/// meant for pooling resets its own state in onEnable. A reused copy takes part in the frame at
/// once, as any object shown again does; a new one from the next frame. References to a copy stay valid while
/// it is parked. Parked copies are scene objects: a scene load destroys them with the rest.
class Pool {
 public:
  /// Copies are made at the top of the hierarchy, or under `parent`.
  Pool(World& world, const GameObject& prefab, GameObject* parent = nullptr);
  Pool(const Pool&) = delete;  // copies know their pool by address
  Pool& operator=(const Pool&) = delete;

  /// A parked copy, shown at `position`, or a new one; null when the template is gone.
  GameObject* take(Vec3 position, Quat rotation = Quat::identity());
  /// Hides the copy and parks it for the next take. Copies of other templates are refused.
  void giveBack(GameObject& copy);
  /// Makes copies until `count` are parked.
  void prewarm(size_t count);
  /// Destroys the parked copies.
  void clear();

  size_t parked() const { return parked_.size(); }

 private:
  GameObject* make();

  World& world_;
  Ref<GameObject> prefab_;
  Ref<GameObject> parent_;
  bool underParent_;  // copies go under parent_, which may since have gone
  std::vector<Ref<GameObject>> parked_;
};

}  // namespace engine
