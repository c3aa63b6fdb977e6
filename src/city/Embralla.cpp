/*
 * Sends the prop flying at a touch by an object tagged Player, but only while it has no body. Once
 * removeRigidbody has settled it and the body is gone, the same test lets it be knocked again.
 */
#include "city/Embralla.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void Embralla::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::push(body, transform().forward(), 25);
  }
  city::groundTest(*this, collision);
}

void Embralla::removeRigidbody() {
  city::settle(*this);
}

namespace {
const engine::Registration<Embralla> kRegistration([] {
  return engine::ClassBuilder<Embralla>("Embralla")
      .op("removeRigidbody", &Embralla::removeRigidbody)
      .build();
});
}  // namespace
