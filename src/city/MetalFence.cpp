/*
 * The first touch by an object tagged Player gives the fence a rigid body, throws it along its
 * forward axis, pays the score and sounds. A fence that has a body of its own is past that step,
 * so it is not paid twice.
 */
#include "city/MetalFence.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void MetalFence::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    body.isKinematic = false;
    city::push(body, transform().forward(), 10);
    city::payScore(score, true);
    city::playSound(&AudioHandler::playMetalFenceSound);
  }
  // Outside the branch, so that contacts with other things, such as the ground, reach it too.
  city::groundTest(*this, collision);
}

void MetalFence::removeRigidbody() {
  gameObject().setActive(false);
}

namespace {
const engine::Registration<MetalFence> kRegistration([] {
  return engine::ClassBuilder<MetalFence>("MetalFence")
      .field("score", &MetalFence::score)
      .op("removeRigidbody", &MetalFence::removeRigidbody)
      .build();
});
}  // namespace
