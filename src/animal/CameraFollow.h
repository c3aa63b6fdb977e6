#pragma once

#include "animal/camera_clearance.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// Keeps its object (a camera) at a fixed horizontal offset from a target, at its own height,
// catching up smoothly. Runs on game time, so it stands still while the game is paused. When a
// building stands between the target and that spot, the camera closes in along its line of
// sight to stand in front of it, or, where that would take it into the animal's body, rises
// round the animal and looks down on it; it moves back once the way is clear.
class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // the object to follow
  float XOffset = 0;                       // own x minus the target's, taken at start (world, metres)
  float ZOffset = 0;                       // own z minus the target's, taken at start

  void start() override;
  void lateUpdate() override;

 private:
  engine::Vec3 spot_;   // where the camera would stand with nothing in the way (world)
  engine::Vec3 shown_;  // where it was put last frame, to notice when something else moves it
  bool placed_ = false;
  animal::CameraClearance clearance_;
};
