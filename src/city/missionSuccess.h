#pragma once

#include "city/building_collapse.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

// A mission target counted as a bus: each blow of the animal's head rocks it; the fifth brings
// it down, pays 100, counts one bus and asks the level whether its mission is met.
class missionSuccess : public engine::Component {
 public:
  int AttackingHit = 0;                                   // blows received so far
  engine::Ref<engine::GameObject> BuildingExplosionEffect;  // template of the collapse effect

  void onCollisionEnter(const engine::Collision& collision) override;
  /// Rocks the target for one second.
  void BuildingRotation();
  void OFFRotation();
  /// Completes the level, when there is a dialogue controller.
  void success();

 private:
  city::SwingGate blows_;
};
