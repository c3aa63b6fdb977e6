#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// A prop that stands still until the animal runs into it, then flies off and pays its score; it
// vanishes 3 seconds after it lands.
class Tree : public engine::Component {
 public:
  float score = 0;  // points paid when knocked
  bool check = false;  // knocked, until removeRigidbody runs

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  /// Ends the knock: hides the prop for the rest of the level.
  void removeRigidbody();
};
