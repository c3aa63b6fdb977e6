#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

// A gas barrel: knocked by the animal it bursts, leaving a burst cylinder with a fire on it
// in its place, pays its score and bangs.
class Barrel : public engine::Component {
 public:
  float score = 0;                            // points paid when knocked
  engine::Ref<engine::GameObject> GasCyclinder;  // template of the burst cylinder left behind
  engine::Ref<engine::GameObject> fire;          // template of the fire on it, gone 8 s later

  void onCollisionEnter(const engine::Collision& collision) override;
  /// Hides the barrel for the rest of the level.
  void removeRigidbody();
};
