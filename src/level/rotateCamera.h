#pragma once

#include "platform/graphics/camera_clearance.h"
#include "platform/core/component.h"
#include "platform/core/run_state.h"

// The orbit camera of the completion panel: when it starts it takes the view from the main
// camera, then turns around the active animal at 60 degrees a second of game time until
// `cameraCheck` is set again. Where a building comes between it and the animal it closes in
// to stand in front of the building, or rises and looks down where closing in would take it
// into the animal.
class rotateCamera : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    bool cameraCheck = false;  // set by Complete; stops the orbit and switches this camera off
  };
  static constexpr engine::RunValue<&Statics::cameraCheck> cameraCheck{};

  // Where the orbit starts from the active animal when the camera is shown (world metres), so
  // that it circles over the city wherever the animal went; zero keeps the place it was given.
  engine::Vec3 offset;

  void start() override;
  void update() override;

 private:
  engine::Vec3 spot_;   // the orbit's own position, with nothing in the way (world)
  engine::Vec3 shown_;  // where the camera was put last frame
  bool placed_ = false;
  engine::CameraClearance clearance_;
};
