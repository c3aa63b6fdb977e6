#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

// A parked car: touched by the animal's body or head it is replaced by its wreck and pays its
// score whether or not the animal moves.
class Cars : public engine::Component {
 public:
  float score = 1;                               // points paid when wrecked
  engine::Ref<engine::GameObject> ExplodedCar;   // template of the wreck

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  /// Hides the car for the rest of the level.
  void removeRigidbody();
};
