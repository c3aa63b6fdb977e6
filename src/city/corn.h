#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// A corn plant: the first touch of the animal or of a female pedestrian knocks it over; every
// such touch, the later ones too, pays its score and rustles. It vanishes 3 seconds after it lands.
class corn : public engine::Component {
 public:
  float score = 0;  // points paid on each touch while the animal moves

  void onCollisionEnter(const engine::Collision& collision) override;
  /// Hides the plant for the rest of the level.
  void removeRigidbody();
};
