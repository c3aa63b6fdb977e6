/*
 * The first touch by an object tagged Player gives the pole a rigid body, pushes it along its
 * forward axis, pays the score and plays the pole sound. There is no separate flag: having a body
 * is what bars a second payment.
 */
#include "city/StreetLightpole.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void StreetLightpole::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    body.isKinematic = false;
    city::push(body, transform().forward(), 10);
    city::payScore(score, true);
    city::playSound(&AudioHandler::PlayPolesound);
  }
  // Called for every contact, since the landing is a contact with something other than the player.
  city::groundTest(*this, collision);
}

void StreetLightpole::removeRigidbody() {
  gameObject().setActive(false);
}

namespace {
const engine::Registration<StreetLightpole> kRegistration([] {
  return engine::ClassBuilder<StreetLightpole>("StreetLightpole")
      .field("score", &StreetLightpole::score)
      .op("removeRigidbody", &StreetLightpole::removeRigidbody)
      .build();
});
}  // namespace
