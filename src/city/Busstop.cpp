/*
 * Gives the bus stop a body and a forward push when an object tagged Player touches it while it
 * has none. It pays nothing and plays no sound; removeRigidbody hands it to settle instead of
 * hiding it.
 */
#include "city/Busstop.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void Busstop::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::push(body, transform().forward(), 25);
  }
  city::groundTest(*this, collision);
}

void Busstop::removeRigidbody() {
  city::settle(*this);
}

namespace {
const engine::Registration<Busstop> kRegistration([] {
  return engine::ClassBuilder<Busstop>("Busstop")
      .op("removeRigidbody", &Busstop::removeRigidbody)
      .build();
});
}  // namespace
