#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

namespace detail {
struct BodyEntry;
struct PhysicsState;
}

/// How addForce and addTorque read their argument.
enum class ForceMode {
  Force,           // newtons acting over one physics step (impulse = force x 0.02 s)
  Acceleration,    // m/s2 over one step, whatever the mass
  Impulse,         // N s, applied at the next step
  VelocityChange,  // m/s, applied at the next step, whatever the mass
};

/// Makes its object, and the colliders on it and below it (down to a nested Rigidbody), one
/// moving body. Destroying the component (or hiding its object) makes those colliders static
/// again. The settings below are plain fields, read before every physics step.
class Rigidbody : public Component {
 public:
  /// Bits of `constraints`.
  enum Constraint : int {
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
  };

  float mass = 1;             // kg
  float drag = 0;             // 1/s: the speed falls by 1 / (1 + drag x dt) each step
  float angularDrag = 0.05f;  // 1/s, the same for the spin
  bool useGravity = true;
  bool isKinematic = false;   // moved only by its transform; pushes others, is pushed by none
  int constraints = 0;        // Constraint bits, on the world axes
  // When more bodies marked so are added in one physics step than PhysicsWorld::kJoinsPerStep,
  // the rest join the simulation over the next steps, in the order they were added; until then
  // their colliders stay as they were. For bodies made in bulk (a swipe through a crowd of props).
  bool joinInTurn = false;

  Rigidbody() = default;
  /// A copy has the settings and none of the physics state (nor the velocity).
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// Linear velocity, m/s (frozen axes read and take 0).
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  /// Spin about the world axes, radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 radiansPerSecond);

  /// Pushes the body's centre of mass at the next physics step. Ignored while kinematic.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// Resting bodies sleep (cost nothing) until touched, pushed or moved.
  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsState;
  detail::BodyEntry* entry_ = nullptr;  // set while in the physics world
  Vec3 velocity_;         // kept while the body is not built
  Vec3 angularVelocity_;
  Vec3 force_;            // N, summed until the next step
  Vec3 impulse_;          // N s
  Vec3 torque_;           // N m
  Vec3 angularImpulse_;   // N m s
  Vec3 spinChange_;       // rad/s
};

}  // namespace engine
