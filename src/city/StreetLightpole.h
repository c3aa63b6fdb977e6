#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// A prop that stands still until the animal runs into it, then flies off, pays its score and
// sounds; it vanishes 3 seconds after it lands.
class StreetLightpole : public engine::Component {
 public:
  float score = 0.1f;  // points paid when knocked

  void onCollisionEnter(const engine::Collision& collision) override;
  /// Ends the knock: hides the prop for the rest of the level.
  void removeRigidbody();
};
