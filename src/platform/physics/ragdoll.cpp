/*
 * Takes a figure off navigation and hands it to physics with a queued push and a starting spin,
 * and registers this switch as a named operation.
 */
#include "platform/physics/ragdoll.h"

#include "platform/core/class_info.h"
#include "platform/navigation/nav_agent.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void Ragdoll::setRagdollMode(Vec3 impulse) {
  if (auto* agent = getComponent<NavAgent>()) agent->setEnabled(false);
  auto* body = getComponent<Rigidbody>();
  if (!body) body = &gameObject().addComponent<Rigidbody>();
  // These settings precede the push and the spin because addForce returns early on a kinematic
  // body and setAngularVelocity zeroes the frozen axes.
  body->isKinematic = false;
  body->useGravity = true;
  body->mass = mass;
  body->constraints = 0;
  body->addForce(impulse, ForceMode::Impulse);
  body->setAngularVelocity(transform().right() * tumble);
  loose_ = true;
}

namespace {
const Registration<Ragdoll> kRegistration([] {
  return ClassBuilder<Ragdoll>("Ragdoll")
      .field("mass", &Ragdoll::mass)
      .field("tumble", &Ragdoll::tumble)
      .op("ragdoll", &Ragdoll::ragdoll)
      .build();
});
}  // namespace

}  // namespace engine
