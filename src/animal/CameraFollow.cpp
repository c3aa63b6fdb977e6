#include "animal/CameraFollow.h"

#include <algorithm>

#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {
constexpr float kCatchUpRate = 20;  // fraction of the gap closed per second, before clamping
constexpr float kPivotLift = 2;     // metres above the target's pivot (its feet) that the view is kept clear to
constexpr float kMovedByOthers = 1e-3f;  // metres between where the camera was put and where it is
}  // namespace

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
  // The spot follows on its own; the camera is put in front of it when a building is in the way.
  // Moved by something else (a scene set-up, a tween), the camera starts over from there.
  engine::Vec3 own = transform().position();
  if (!placed_ || engine::distance(own, shown_) > kMovedByOthers) spot_ = own;
  engine::Vec3 aim = t->transform().position();
  engine::Vec3 goal{aim.x + XOffset, spot_.y, aim.z + ZOffset};
  float dt = world().time().deltaTime();
  // At 20 frames per second or fewer the camera lands on the goal in one frame.
  float step = std::min(dt * kCatchUpRate, 1.0f);
  spot_ = engine::lerp(spot_, goal, step);
  shown_ = clearance_.place(world(), aim + engine::Vec3::up() * kPivotLift, spot_, t, dt);
  placed_ = true;
  transform().setPosition(shown_);
  // Risen over the animal, the view looks down by as much; the object's own facing, which steering
  // reads, stays as it is.
  if (auto* camera = getComponent<engine::Camera>()) camera->tilt = clearance_.raised();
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
