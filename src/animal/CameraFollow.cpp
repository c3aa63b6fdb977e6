#include "animal/CameraFollow.h"

#include <algorithm>

#include "platform/class_info.h"
#include "platform/world.h"

namespace {
constexpr float kCatchUpRate = 20;  // fraction of the gap closed per second, before clamping
}

void CameraFollow::start() {
  engine::GameObject* t = target.get();
  if (!t) return;
  engine::Vec3 own = transform().position();
  engine::Vec3 aim = t->transform().position();
  XOffset = own.x - aim.x;
  ZOffset = own.z - aim.z;
}

void CameraFollow::lateUpdate() {
  engine::GameObject* t = target.get();
  if (!t) return;
  engine::Vec3 own = transform().position();
  engine::Vec3 aim = t->transform().position();
  engine::Vec3 goal{aim.x + XOffset, own.y, aim.z + ZOffset};
  // At 20 frames per second or fewer the camera lands on the goal in one frame.
  float step = std::min(world().time().deltaTime() * kCatchUpRate, 1.0f);
  transform().setPosition(engine::lerp(own, goal, step));
}

namespace {
const engine::Registration<CameraFollow> kRegistration([] {
  return engine::ClassBuilder<CameraFollow>("CameraFollow")
      .field("target", &CameraFollow::target)
      .field("XOffset", &CameraFollow::XOffset)
      .field("ZOffset", &CameraFollow::ZOffset)
      .build();
});
}  // namespace
