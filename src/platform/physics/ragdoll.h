#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

/// Turns a walking figure into a loose body: in ragdoll mode it leaves the navigation crowd
/// (its NavAgent is disabled), gains a rigid body if it has none, and falls and tumbles under
/// gravity with the push and spin it is given. Switching back is not needed by the game.
class Ragdoll : public Component {
 public:
  float mass = 60;     // kg of the loose body
  float tumble = 4;    // rad/s of spin about the figure's right axis when it goes loose

  /// Goes loose, pushed by `impulse` (N s, world space).
  void setRagdollMode(Vec3 impulse = {});
  /// The same without a push; a named operation for scene data.
  void ragdoll() { setRagdollMode(); }
  bool isRagdoll() const { return loose_; }

 private:
  bool loose_ = false;
};

}  // namespace engine
