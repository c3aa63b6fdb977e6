#pragma once

#include "platform/component.h"

// The orbit camera of the completion panel: when it starts it takes the view from the main
// camera, then turns around the active animal at 60 degrees a second of game time until
// `cameraCheck` is set again.
class rotateCamera : public engine::Component {
 public:
  static bool cameraCheck;  // set by Complete; stops the orbit and switches this camera off

  void start() override;
  void update() override;
};
