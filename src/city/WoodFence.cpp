/*
 * A touch by an object tagged Player gives the fence a rigid body, pushes it along its forward
 * axis, pays the score and plays the same sound as the metal fence. The knock needs both no body
 * and a clear `check`.
 */
#include "city/WoodFence.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void WoodFence::start() { check = false; }

void WoodFence::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this) && !check) {
    engine::Rigidbody& body = city::addPropBody(*this);
    body.isKinematic = false;
    city::push(body, transform().forward(), 10);
    city::payScore(score, true);
    city::playSound(&AudioHandler::playMetalFenceSound);
    check = true;
  }
  // Runs whatever was touched and whether or not the fence has been knocked, so that later
  // contacts of a flying fence are tested too.
  city::groundTest(*this, collision);
}

void WoodFence::removeRigidbody() {
  check = false;
  gameObject().setActive(false);
}

namespace {
const engine::Registration<WoodFence> kRegistration([] {
  return engine::ClassBuilder<WoodFence>("WoodFence")
      .field("score", &WoodFence::score)
      .field("check", &WoodFence::check)
      .op("removeRigidbody", &WoodFence::removeRigidbody)
      .build();
});
}  // namespace
