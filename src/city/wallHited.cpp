/*
 * Runs a wall piece through a repeatable cycle: a knock adds a rigid body and sets check, ground
 * contact schedules removeRigidbody, and that call clears both.
 */
#include "city/wallHited.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void wallHited::start() { check = false; }

void wallHited::onCollisionEnter(const engine::Collision& collision) {
  if ((city::tagged(collision, "Player") || city::tagged(collision, "Tail")) && !city::ownBody(*this) && !check) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::payScore(Score, true);
    body.isKinematic = false;
    body.useGravity = true;
    city::playSound(&AudioHandler::playBrickWallCollisionSound);
    check = true;
  }
  // Runs on every contact, not just knocks; groundTest ignores the piece until it has a body.
  city::groundTest(*this, collision);
}

void wallHited::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "Enemy") return;
  if (engine::Rigidbody* body = city::ownBody(*this)) {
    body->isKinematic = false;
    body->useGravity = true;
  }
}

// Each ground contact schedules its own call, so contacts at 0 s and 1 s bring calls at about 3 s
// and 4 s; settle does nothing if the body is already gone.
void wallHited::removeRigidbody() {
  check = false;
  city::settle(*this);
}

namespace {
const engine::Registration<wallHited> kRegistration([] {
  return engine::ClassBuilder<wallHited>("wallHited")
      .field("Score", &wallHited::Score)
      .field("check", &wallHited::check)
      .op("removeRigidbody", &wallHited::removeRigidbody)
      .build();
});
}  // namespace
