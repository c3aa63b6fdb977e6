#include "animal/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

namespace {
constexpr float kCatchUpRate = 20;  // fraction of the gap closed per second, before clamping
constexpr float kPivotLift = 2;     // metres above the target's pivot (its feet) that the view is kept clear to
constexpr float kMovedByOthers = 1e-3f;  // metres between where the camera was put and where it is
constexpr float kViewEase = 4;      // fraction of the way to a new view covered per second, before clamping

struct ViewScale {
  float distance, height;  // times the scene's horizontal offset and height above the target
};
constexpr ViewScale kViewScales[CameraFollow::kViews] = {{1, 1}, {0.6f, 0.4f}, {1.5f, 1.45f}};
}  // namespace

void CameraFollow::start() {
  engine::GameObject* t = target.get();
  int saved = world().store().getInt(keys::kCameraView);
  view = saved >= 0 && saved < kViews ? saved : 0;
  if (!t) return;
  engine::Vec3 own = transform().position();
  engine::Vec3 aim = t->transform().position();
  XOffset = own.x - aim.x;
  ZOffset = own.z - aim.z;
  height_ = own.y - aim.y;
}

engine::Vec3 CameraFollow::viewShift() const {
  ViewScale s = kViewScales[std::clamp(view, 0, kViews - 1)];
  return {XOffset * (s.distance - 1), height_ * (s.height - 1), ZOffset * (s.distance - 1)};
}

void CameraFollow::nextView() {
  view = (std::clamp(view, 0, kViews - 1) + 1) % kViews;
  world().store().setInt(keys::kCameraView, view);
}

void CameraFollow::lateUpdate() {
  float dt = world().time().deltaTime();
  auto* camera = getComponent<engine::Camera>();
  engine::Vec3 tremble = shake_.step(dt);
  if (camera) camera->shake = tremble;
  engine::GameObject* t = target.get();
  if (!t) return;
  // The spot follows on its own; the camera is put in front of it when a building is in the way.
  // Moved by something else (a scene set-up, a tween), the camera starts over from there.
  engine::Vec3 own = transform().position();
  // A saved view eases in from the scene's spot, as a new one does.
  if (!placed_ || engine::distance(own, shown_) > kMovedByOthers) {
    spot_ = own;
    shift_ = {};
  }
  engine::Vec3 aim = t->transform().position();
  engine::Vec3 goal{aim.x + XOffset, spot_.y, aim.z + ZOffset};
  // At 20 frames per second or fewer the camera lands on the goal in one frame.
  float step = std::min(dt * kCatchUpRate, 1.0f);
  spot_ = engine::lerp(spot_, goal, step);
  shift_ = engine::lerp(shift_, viewShift(), std::min(dt * kViewEase, 1.0f));
  shown_ = clearance_.place(world(), aim + engine::Vec3::up() * kPivotLift, spot_ + shift_, t, dt);
  placed_ = true;
  transform().setPosition(shown_);
  if (!camera) return;
  fade_.update(world(), camera->eye(), *t, dt);
  // Risen over the animal, the view looks down by as much; a nearer or farther view turns by as
  // much as keeps the animal where the scene's view has it. The object's own facing, which
  // steering reads, stays as it is.
  float across = std::hypot(XOffset, ZOffset);
  float viewTurn = 0;
  if (across > 0) {
    float base = std::atan2(height_ - kPivotLift, across);
    float now = std::atan2(height_ + shift_.y - kPivotLift, across + engine::dot(shift_, engine::Vec3{XOffset, 0, ZOffset}) / across);
    viewTurn = (now - base) * engine::kRadToDeg;
  }
  camera->tilt = clearance_.raised() + viewTurn;
}

namespace animal {
}  // namespace animal

namespace {
const engine::Registration<CameraFollow> kRegistration([] {
  return engine::ClassBuilder<CameraFollow>("CameraFollow")
      .field("target", &CameraFollow::target)
      .field("XOffset", &CameraFollow::XOffset)
      .field("ZOffset", &CameraFollow::ZOffset)
      .field("view", &CameraFollow::view)
      .op("nextView", &CameraFollow::nextView)
      .op("shake", &CameraFollow::shake)
      .build();
});
}  // namespace
