/*
 * Turns the first touch of an object tagged Player into a burst: the barrel gets a body and a
 * push, gives way to a cylinder with a fire on it, then pays and sounds. Owning a body marks it as
 * knocked, so later touches reach only the ground test.
 */
#include "city/Barrel.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/graphics/effect.h"
#include "platform/core/world.h"

void Barrel::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Player") && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::push(body, transform().forward(), 25);
    // The burst: the cylinder stays in the scene, the fire burns on it for 8 seconds.
    engine::Vec3 at = transform().position();
    engine::Quat turn = transform().rotation();
    // Both templates are optional: without a cylinder the fire stands unparented, and without a
    // fire there is nothing to end.
    engine::GameObject* cylinder = GasCyclinder ? &world().instantiate(*GasCyclinder, at, turn) : nullptr;
    engine::GameObject* flames = fire ? &engine::spawnEffect(world(), *fire, at, turn) : nullptr;
    gameObject().setActive(false);
    if (flames) {
      if (cylinder) flames->setParent(cylinder);
      engine::endEffect(world(), *flames, 8);
    }
    city::payScore(score, true);
    city::playSound(&AudioHandler::PlayGasCylinderSound);
  }
  city::groundTest(*this, collision);
}

// The body itself stays; the whole object is switched off.
void Barrel::removeRigidbody() { gameObject().setActive(false); }

namespace {
const engine::Registration<Barrel> kRegistration([] {
  return engine::ClassBuilder<Barrel>("Barrel")
      .field("score", &Barrel::score)
      .field("GasCyclinder", &Barrel::GasCyclinder)
      .field("fire", &Barrel::fire)
      .op("removeRigidbody", &Barrel::removeRigidbody)
      .build();
});
}  // namespace
