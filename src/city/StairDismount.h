#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// On a pedestrian's ragdoll object: switches its ragdoll into ragdoll mode.
class StairDismount : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> spineobj;  // the ragdoll's spine

  /// Goes loose, pushed along the forward axis of `getdirection` with `impactforce` newtons.
  void do_Ragdoll(engine::Transform& getdirection, float impactforce);
};
