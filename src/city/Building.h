#pragma once

#include "city/building_collapse.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

// An ordinary building: each blow of the animal's head rocks it; the third brings it down in an
// explosion, pays its score and checks the level's points target. One attack is one blow.
class Building : public engine::Component {
 public:
  float Score = 3.5f;                                     // points paid when it collapses
  int AttackingHit = 0;                                   // blows received so far
  engine::Ref<engine::GameObject> BuildingExplosionEffect;  // template of the collapse effect

  void onCollisionEnter(const engine::Collision& collision) override;
  /// Rocks the building for one second.
  void BuildingRotation();
  void OFFRotation();
  /// Removes the rigid body, if any.
  void removeRigidbody();

 private:
  void collapse();

  city::SwingGate blows_;
};
