/*
 * A touch by an object tagged Player gives the tree a rigid body, throws it forward and up and
 * pays the score, without a sound. It takes both a missing body and a clear `check` to be knocked.
 */
#include "city/Tree.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void Tree::start() { check = false; }

void Tree::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this) && !check) {
    engine::Rigidbody& body = city::addPropBody(*this);
    body.useGravity = true;
    body.isKinematic = false;
    // Two equal pushes along axes at right angles add up to a throw halfway between them, 45
    // degrees above the forward axis.
    city::push(body, transform().forward(), 1000);
    city::push(body, transform().up(), 1000);
    city::payScore(score, true);
    check = true;
  }
  city::groundTest(*this, collision);
}

void Tree::removeRigidbody() {
  check = false;
  gameObject().setActive(false);
}

namespace {
const engine::Registration<Tree> kRegistration([] {
  return engine::ClassBuilder<Tree>("Tree")
      .field("score", &Tree::score)
      .field("check", &Tree::check)
      .op("removeRigidbody", &Tree::removeRigidbody)
      .build();
});
}  // namespace
