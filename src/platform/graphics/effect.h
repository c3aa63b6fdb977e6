#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/pool.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace engine {

/// A short-lived effect (explosion, fire, dust, a wreck's smoke): over `lifetime` seconds of
/// game time its object grows from its scale to `grow` times it and rises at `rise` m/s, then
/// ends (see endEffect). A lifetime of 0 leaves the ending to whoever spawned it. When it ends it
/// may leave `rubble`, a copy of that template where it stood. Loose parts under it (debris
/// with rigid bodies) are put back in place and stilled each time a pooled copy is reused.
class Effect : public Component {
 public:
  float lifetime = 0;            // seconds of game time; 0: ended by its spawner
  float grow = 1;                // scale at the end of its life, times its starting scale
  float rise = 0;                // metres a second, upwards
  Ref<GameObject> rubble;        // template left behind when it ends; none for nothing

  void awake() override;
  void onEnable() override;
  void update() override;
  /// Leaves the rubble; called once by endEffect.
  void leaveRubble();

 private:
  struct Part {
    Ref<GameObject> object;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Part> parts_;  // descendants with rigid bodies, at their template pose
  Vec3 startScale_ = Vec3::one();
  float age_ = 0;            // seconds of game time since shown
  bool ended_ = false;
};

/// Pools of effect copies by template, and the effects due to end: copies are taken from and
/// given back to a pool per template, so steady play makes and frees none.
class EffectPools : public System {
 public:
  /// A copy of `prefab` at the pose, from its pool.
  GameObject* take(World& world, const GameObject& prefab, Vec3 position, Quat rotation);
  /// Ends `copy` after `delay` seconds of game time: back to its pool, or destroyed when it did
  /// not come from one.
  void end(GameObject& copy, float delay);
  void update(World& world) override;
  void sceneUnloading(World& world) override;
  size_t pools() const { return pools_.size(); }
  size_t pending() const { return due_.size(); }

 private:
  struct Due {
    Ref<GameObject> copy;
    float left;  // seconds of game time
  };
  void finish(World& world, GameObject& copy);
  std::unordered_map<const GameObject*, std::unique_ptr<Pool>> pools_;  // by template
  std::unordered_map<const GameObject*, Pool*> poolOf_;                  // by copy
  std::vector<Due> due_;
};

/// Spawns a copy of an effect template: from the world's EffectPools when it has them, else a
/// new copy as instantiate makes it.
GameObject& spawnEffect(World& world, const GameObject& prefab, Vec3 position, Quat rotation);
/// Ends an effect copy, or any object, after `delay` seconds of game time: given back to its
/// pool, or destroyed.
void endEffect(World& world, GameObject& copy, float delay);

}  // namespace engine
