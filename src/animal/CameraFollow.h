#pragma once

#include "platform/graphics/camera_clearance.h"
#include "platform/graphics/occluder_fade.h"
#include "animal/camera_shake.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// Keeps its object (a camera) at a fixed horizontal offset from a target, at its own height,
// catching up smoothly. Runs on game time, so it stands still while the game is paused. When a
// building stands between the target and that spot, the camera closes in along its line of
// sight to stand in front of it, or, where that would take it into the animal's body, rises
// round the animal and looks down on it; it moves back once the way is clear.
//
// The player may pick one of three views (the CAM button): the scene's own offset, nearer and
// lower, or farther and higher. The choice is saved, so a retried level keeps it.
//
// Buildings that still stand between the camera and the animal fade to see-through while they do.
class CameraFollow : public engine::Component {
 public:
  static constexpr int kViews = 3;

  engine::Ref<engine::GameObject> target;  // the object to follow
  float XOffset = 0;                       // own x minus the target's, taken at start (world, metres)
  float ZOffset = 0;                       // own z minus the target's, taken at start
  int view = 0;                            // 0 the scene's offset, 1 near and low, 2 far

  void start() override;
  void lateUpdate() override;
  void onDisable() override { fade_.clear(); }
  /// The next of the three views, saved for the next level.
  void nextView();
  /// Trembles the view for a moment (a blow landing); the camera object itself stays put.
  void shake(float metres) { shake_.kick(metres); }
  const animal::CameraShake& shaking() const { return shake_; }
  /// Where the view asks the camera to stand, relative to the scene's own spot (world, metres).
  engine::Vec3 viewShift() const;

 private:
  engine::Vec3 spot_;   // where the camera would stand with nothing in the way (world)
  engine::Vec3 shown_;  // where it was put last frame, to notice when something else moves it
  engine::Vec3 shift_;  // the view's shift, eased towards viewShift()
  float height_ = 0;    // own y minus the target's, taken at start (metres)
  bool placed_ = false;
  engine::CameraClearance clearance_;
  engine::OccluderFade fade_;  // the buildings in front of the animal, see-through while they are
  animal::CameraShake shake_;
};

