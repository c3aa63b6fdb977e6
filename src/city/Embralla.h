#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// A prop that stands still until the animal runs into it, then flies off; it settles where it lies
// 3 seconds after it lands.
class Embralla : public engine::Component {
 public:
  void onCollisionEnter(const engine::Collision& collision) override;
  /// Ends the knock: removes the rigid body; the prop can be knocked again.
  void removeRigidbody();
};
