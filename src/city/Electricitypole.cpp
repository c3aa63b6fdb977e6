/*
 * Knocks the pole over when an object tagged Player touches it while it has no body. Nothing is
 * paid or played, and removeRigidbody settles the pole rather than hiding it.
 */
#include "city/Electricitypole.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void Electricitypole::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    // Must come before the push: a kinematic body does not respond to forces.
    body.isKinematic = false;
    city::push(body, transform().forward(), 25);
  }
  city::groundTest(*this, collision);
}

void Electricitypole::removeRigidbody() {
  city::settle(*this);
}

namespace {
const engine::Registration<Electricitypole> kRegistration([] {
  return engine::ClassBuilder<Electricitypole>("Electricitypole")
      .op("removeRigidbody", &Electricitypole::removeRigidbody)
      .build();
});
}  // namespace
