/*
 * Keeps what game code asks of a body until Bullet can take it. Forces and torques add up in
 * members, and applyPendingMotion hands them over and clears them as the last part of
 * syncToSimulation, just before the step. Velocities go straight to a non-kinematic Bullet body,
 * and the members stand in for it while there is none. The entry_ pointer links to the world's
 * record and may be null, so it is checked before use.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/class_info.h"
#include "platform/physics/physics_native.h"
#include "platform/core/world.h"

namespace engine {

namespace {

// Zeroes the axes whose bit (from `firstBit` for X) is set in `constraints`.
Vec3 unfrozen(Vec3 v, int constraints, int firstBit) {
  // With firstBit 2 the tests are for 2, 4 and 8, so constraints 12 zeroes y and z and keeps x.
  if (constraints & firstBit) v.x = 0;
  if (constraints & (firstBit << 1)) v.y = 0;
  if (constraints & (firstBit << 2)) v.z = 0;
  return v;
}

bool isZero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// Only settings are copied: an entry_ shared by two components would be removed twice.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      joinInTurn(other.joinInTurn) {}

Rigidbody::~Rigidbody() {
  // Only the world's teardown frees a body without onDisable; the entry must not point here.
  if (entry_) {
    entry_->rigidbody = nullptr;
    entry_->state->removals = true;
  }
}

void Rigidbody::onEnable() {
  if (entry_) return;
  if (auto* physics = world().system<PhysicsWorld>()) entry_ = physics->state_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (!entry_) return;
  entry_->state->removeBody(*entry_);
  entry_ = nullptr;
  // A body that comes back starts at rest, with nothing pending.
  velocity_ = angularVelocity_ = force_ = impulse_ = torque_ = angularImpulse_ = spinChange_ = Vec3{};
}

Vec3 Rigidbody::velocity() const {
  if (entry_ && entry_->body) return detail::toVec(entry_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  // Bullet's axis factors hold back forces and contacts, not a velocity set directly.
  velocity_ = unfrozen(v, constraints, kFreezePositionX);
  // Checks the mode last applied to the Bullet body, since the isKinematic field may have changed
  // after that.
  if (entry_ && entry_->body && !entry_->applied.isKinematic) {
    entry_->body->setLinearVelocity(detail::toBt(velocity_));
    entry_->body->activate();
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (entry_ && entry_->body) return detail::toVec(entry_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  angularVelocity_ = unfrozen(w, constraints, kFreezeRotationX);
  if (entry_ && entry_->body && !entry_->applied.isKinematic) {
    entry_->body->setAngularVelocity(detail::toBt(angularVelocity_));
    entry_->body->activate();
  }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // Mass counts as it is at the call: at mass 60, an acceleration of 2 adds 120 to force_, and a
  // later mass change leaves that sum alone.
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass; break;
  }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  // The inertia-free modes change the spin directly (rad/s2 over one step, or rad/s).
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: spinChange_ += torque * Time::kFixedStep; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: spinChange_ += torque; break;
  }
}

bool Rigidbody::isSleeping() const {
  return entry_ && entry_->body && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (entry_ && entry_->body) entry_->body->activate(true);
}

namespace detail {

void PhysicsState::applyPendingMotion() {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    // Without a Bullet body the sums are kept, so an early push waits for a later step.
    if (!b.rigidbody || !b.body) continue;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (!b.applied.isKinematic) {
      bool pushed = !isZero(rb.force_) || !isZero(rb.impulse_) || !isZero(rb.torque_) ||
                    !isZero(rb.angularImpulse_) || !isZero(rb.spinChange_);
      if (!isZero(rb.force_)) body.applyCentralForce(toBt(rb.force_));
      if (!isZero(rb.impulse_)) body.applyCentralImpulse(toBt(rb.impulse_));
      if (!isZero(rb.torque_)) body.applyTorque(toBt(rb.torque_));
      if (!isZero(rb.angularImpulse_)) body.applyTorqueImpulse(toBt(rb.angularImpulse_));
      // A velocity set directly bypasses the angular factor, so it is multiplied in here.
      if (!isZero(rb.spinChange_))
        body.setAngularVelocity(body.getAngularVelocity() + toBt(rb.spinChange_) * body.getAngularFactor());
      // Waking only pushed bodies lets the others stay asleep; pushes of 5 and -5 cancel out and
      // wake nothing.
      if (pushed) body.activate();
    }
    // Kinematic bodies are cleared too, or old pushes would act once they turn dynamic.
    rb.force_ = rb.impulse_ = rb.torque_ = rb.angularImpulse_ = rb.spinChange_ = Vec3{};
    // Read after the wake-up above: syncFromSimulation uses it to write the last pose of a body
    // that falls asleep during the step.
    b.wasActive = body.isActive();
    b.preStepVelocity = toVec(body.getLinearVelocity());
  }
}

}  // namespace detail

namespace {

const Registration<Rigidbody> kRigidbody([] {
  return ClassBuilder<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .build();
});

}  // namespace

}  // namespace engine
