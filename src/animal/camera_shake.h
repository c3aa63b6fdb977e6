#pragma once

#include "platform/core/math.h"

// A camera's shake after a blow: a kick of some metres that trembles and dies away over a third
// of a second of game time. It only moves where the view is drawn from, never the camera object.
namespace animal {

class CameraShake {
 public:
  static constexpr float kSeconds = 0.35f;  // game time a kick lasts
  static constexpr float kMostMetres = 0.6f;  // kicks that land together add up to no more than this

  /// Starts or strengthens the shake by `metres`.
  void kick(float metres);
  /// Advances the shake by `dt` seconds of game time and gives the offset of the view, in metres.
  engine::Vec3 step(float dt);
  bool shaking() const { return left_ > 0; }
  float strength() const { return metres_; }

 private:
  float metres_ = 0;  // the kick's size
  float left_ = 0;    // seconds of game time until it has died away
  float age_ = 0;     // seconds since the kick, for the tremble's phase
};

}  // namespace animal
