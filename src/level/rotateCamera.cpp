#include "level/rotateCamera.h"

#include "level/level_kinds.h"
#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {
constexpr float kDegreesPerSecond = 20 * 3;
constexpr float kPivotLift = 2;          // metres above the animal's feet that the view is kept clear to
constexpr float kMovedByOthers = 1e-3f;  // metres between where the camera was put and where it is
}

void rotateCamera::start() {
  cameraCheck = false;
  if (offset != engine::Vec3{}) {
    engine::World& w = world();
    for (keys::Kind kind : level::kKinds)
      if (engine::GameObject* animal = level::kindOn(w, kind) ? level::activeAnimal(kind) : nullptr)
        transform().setPosition(animal->transform().position() + offset);
  }
  if (engine::GameObject* main = world().findWithTag("MainCamera"))
    if (auto* camera = main->getComponent<engine::Camera>()) camera->setEnabled(false);
}

void rotateCamera::update() {
  if (cameraCheck) {
    if (auto* camera = getComponent<engine::Camera>()) camera->setEnabled(false);
    return;
  }
  engine::World& w = world();
  for (keys::Kind kind : level::kKinds) {
    if (!level::kindOn(w, kind)) continue;
    engine::GameObject* animal = level::activeAnimal(kind);
    if (!animal) continue;
    // The orbit turns its unhindered spot; the camera is shown in front of any building in the way.
    engine::Vec3 own = transform().position();
    if (!placed_ || engine::distance(own, shown_) > kMovedByOthers) spot_ = own;
    engine::Vec3 pivot = animal->transform().position();
    float dt = w.time().deltaTime();
    transform().setPosition(spot_);
    transform().rotateAround(pivot, engine::Vec3::up(), dt * kDegreesPerSecond);
    spot_ = transform().position();
    shown_ = clearance_.place(w, pivot + engine::Vec3::up() * kPivotLift, spot_, animal, dt);
    placed_ = true;
    transform().setPosition(shown_);
    if (auto* camera = getComponent<engine::Camera>()) camera->tilt = clearance_.raised();
  }
}

namespace {
const engine::Registration<rotateCamera> kRegistration([] {
  return engine::ClassBuilder<rotateCamera>("rotateCamera")
      .staticField("cameraCheck", &rotateCamera::cameraCheck)
      .field("offset", &rotateCamera::offset)
      .build();
});
}  // namespace
