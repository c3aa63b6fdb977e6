/*
 * Gives the box a body, a forward push, a score and a sound at its first touch by an object tagged
 * Player. The ground test runs on every contact, knocked or not.
 */
#include "city/Box.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void Box::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::push(body, transform().forward(), 25);
    city::payScore(score, true);
    city::playSound(&AudioHandler::PlayGasCylinderSound);
  }
  city::groundTest(*this, collision);
}

void Box::removeRigidbody() {
  // Despite the method's name the body is kept and the whole box is hidden.
  gameObject().setActive(false);
}

namespace {
const engine::Registration<Box> kRegistration([] {
  return engine::ClassBuilder<Box>("Box")
      .field("score", &Box::score)
      .op("removeRigidbody", &Box::removeRigidbody)
      .build();
});
}  // namespace
