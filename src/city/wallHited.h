#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics.h"

// A brick-wall piece: the animal's body or tail knocks it loose to fall where it stands; it
// settles 3 seconds after it lands and can be knocked again.
class wallHited : public engine::Component {
 public:
  float Score = 0;     // points paid when knocked
  bool check = false;  // knocked, until removeRigidbody runs

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  /// A body tagged "Enemy" entering the piece's trigger lets a loose piece fall.
  void onTriggerEnter(engine::Collider& other) override;
  /// Removes the rigid body; the piece can be knocked again.
  void removeRigidbody();
};
