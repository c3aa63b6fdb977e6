/*
 * A touch by an object tagged Player or Female pays the score and plays the tree sound, each time
 * it happens. Only the first also gives the plant a rigid body and a push along its forward axis.
 */
#include "city/corn.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void corn::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") || city::tagged(collision, "Female")) {
    // Only the body steps are guarded: a plant already knocked still pays and sounds.
    if (!city::ownBody(*this)) {
      engine::Rigidbody& body = city::addPropBody(*this);
      city::push(body, transform().forward(), 25);
      body.isKinematic = false;
    }
    city::payScore(score, true);
    city::playSound(&AudioHandler::PlayTreesound);
  }
  // Outside the tag test, so that the plant's contact with the ground is passed on as well.
  city::groundTest(*this, collision);
}

void corn::removeRigidbody() { gameObject().setActive(false); }

namespace {
const engine::Registration<corn> kRegistration([] {
  return engine::ClassBuilder<corn>("corn")
      .field("score", &corn::score)
      .op("removeRigidbody", &corn::removeRigidbody)
      .build();
});
}  // namespace
