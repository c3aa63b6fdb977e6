/*
 * Knocks the pipeline with a forward push when an object tagged Player touches it while it has no
 * body, then pays its score and plays the metal fence sound. Its removeRigidbody hides the object.
 */
#include "city/GasPipeline.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

void GasPipeline::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    // Made dynamic before the push, because a kinematic body would not move under it.
    body.isKinematic = false;
    city::push(body, transform().forward(), 25);
    city::payScore(score, true);
    city::playSound(&AudioHandler::playMetalFenceSound);
  }
  city::groundTest(*this, collision);
}

void GasPipeline::removeRigidbody() {
  gameObject().setActive(false);
}

namespace {
const engine::Registration<GasPipeline> kRegistration([] {
  return engine::ClassBuilder<GasPipeline>("GasPipeline")
      .field("score", &GasPipeline::score)
      .op("removeRigidbody", &GasPipeline::removeRigidbody)
      .build();
});
}  // namespace
