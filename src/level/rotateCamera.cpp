#include "level/rotateCamera.h"

#include "level/level_kinds.h"
#include "platform/camera.h"
#include "platform/class_info.h"
#include "platform/world.h"

bool rotateCamera::cameraCheck = false;

namespace {
constexpr float kDegreesPerSecond = 20 * 3;
}

void rotateCamera::start() {
  cameraCheck = false;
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
    if (engine::GameObject* animal = level::activeAnimal(kind))
      transform().rotateAround(animal->transform().position(), engine::Vec3::up(),
                               w.time().deltaTime() * kDegreesPerSecond);
  }
}

namespace {
const engine::Registration<rotateCamera> kRegistration([] {
  return engine::ClassBuilder<rotateCamera>("rotateCamera").staticField("cameraCheck", &rotateCamera::cameraCheck).build();
});
}  // namespace
