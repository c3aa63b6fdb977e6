#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

/// Rocks its object about its rest rotation while enabled: the local rotation swings by
/// `angles` x sin(2 pi t / period), and goes back to rest when the tween is disabled. The rest
/// rotation is taken each time it is enabled.
class RotationTween : public Component {
 public:
  Vec3 angles{0, 0, 3};  // degrees of the swing's peak about the local x, y and z axes
  float period = 0.25f;  // seconds of game time for one full swing

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  Quat rest_;
  float elapsed_ = 0;  // seconds of game time since enabled
};

}  // namespace engine
