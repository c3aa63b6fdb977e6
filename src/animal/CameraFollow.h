#pragma once

#include "platform/component.h"
#include "platform/object.h"

// Keeps its object (a camera) at a fixed horizontal offset from a target, at its own height,
// catching up smoothly. Runs on game time, so it stands still while the game is paused.
class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // the object to follow
  float XOffset = 0;                       // own x minus the target's, taken at start (world, metres)
  float ZOffset = 0;                       // own z minus the target's, taken at start

  void start() override;
  void lateUpdate() override;
};
