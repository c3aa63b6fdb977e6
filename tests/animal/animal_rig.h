#pragma once

#include <memory>

#include "animal/DinoController.h"
#include "animal/DinoInput.h"
#include "content/animals_animation.h"
#include "platform/graphics/animator.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace animal_test {

inline constexpr int kGroundLayer = 8;
inline constexpr float kMaxSpeed = 10;     // m/s
inline constexpr float kFeetSink = 0.03f;  // metres the pivot sits below the collider's bottom

/// A headless world with physics, a ground on its own layer, a camera tagged "MainCamera" and
/// an animal whose pivot is at its feet: rigid body, capsule, animator, controller and input.
/// Every frame is one physics step (0.02 s).
struct AnimalRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::GameObject& ground = world->createObject("Ground");
  engine::GameObject* camera = nullptr;
  engine::GameObject& animal = world->createObject("Animal");
  engine::Rigidbody& body = animal.addComponent<engine::Rigidbody>();
  engine::Animator& animator =
      animal.addComponent<engine::Animator>(content::animalController(content::AnimalKind::Dinosaur));
  DinoController& controller = animal.addComponent<DinoController>();
  DinoInput& input = animal.addComponent<DinoInput>();

  /// `env` 1 or 2 writes that environment flag; 0 writes neither. `height` is of the collider's
  /// bottom above the ground: a little above it, the animal floats without friction but is grounded.
  explicit AnimalRig(int env, float height = 0.01f, bool withCamera = true) {
    if (env == 1) world->store().setInt(keys::kEnv1, 1);
    if (env == 2) world->store().setInt(keys::kEnv2, 1);
    ground.tag = "Ground";
    ground.layer = kGroundLayer;
    ground.transform().setLocalPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
    if (withCamera) {
      camera = &world->createObject("Camera");
      camera->tag = "MainCamera";
      camera->transform().setLocalPosition({0, 6, -10});
    }
    animal.tag = "Player";
    animal.transform().setLocalPosition({0, height - kFeetSink, 0});
    auto& capsule = animal.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(2);
    capsule.setCenter({0, 1 + kFeetSink, 0});
    controller.MaxSpeed = kMaxSpeed;
    controller.GroundLayer = 1 << kGroundLayer;
  }

  /// Frames of one physics step each.
  void steps(int n) { testing_support::run(*world, n, engine::Time::kFixedStep); }
  void stick(float h, float v) {
    world->input().setAxis("Horizontal", h);
    world->input().setAxis("Vertical", v);
  }
  void hold(const char* button, bool held = true) { world->input().setButton(button, held); }
  /// Points the camera: yaw about world up, then tilted down by `tilt`, degrees.
  void aim(float yaw, float tilt) { camera->transform().setRotation(engine::Quat::euler(tilt, yaw, 0)); }

  /// Heading of the animal's forward axis, degrees clockwise from +z seen from above.
  float heading() const {
    engine::Vec3 f = animal.transform().forward();
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
  }
  float horizontalSpeed() const {
    engine::Vec3 v = body.velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  float height() const { return animal.transform().position().y; }
};

}  // namespace animal_test
