/*
 * Rocks an object with a sine swing around the local rotation captured on enable, computing each
 * pose from that capture so error never accumulates, and restores it on disable.
 */
#include "platform/core/rotation_tween.h"

#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

void RotationTween::onEnable() {
  rest_ = transform().localRotation();
  elapsed_ = 0;
}

void RotationTween::update() {
  elapsed_ += world().time().deltaTime();
  // A period of 0.25 peaks at 0.0625 s; zero or less holds the rest pose and avoids the division.
  float swing = period > 0 ? std::sin(2 * kPi * elapsed_ / period) : 0;
  transform().setLocalRotation(rest_ * Quat::euler(angles * swing));
}

void RotationTween::onDisable() { transform().setLocalRotation(rest_); }

namespace {
const Registration<RotationTween> kRegistration([] {
  return ClassBuilder<RotationTween>("RotationTween")
      .field("angles", &RotationTween::angles)
      .field("period", &RotationTween::period)
      .build();
});
}  // namespace

}  // namespace engine
