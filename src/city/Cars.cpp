/*
 * Swaps a car for its wreck at the first touch by an object tagged Head or Player, then pays and
 * plays a sound. The body added on that touch keeps a second contact from paying again.
 */
#include "city/Cars.h"

#include "city/city_links.h"
#include "city/prop_knock.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/graphics/effect.h"
#include "platform/core/world.h"

void Cars::start() {
  // Acts on the world's one device, not on this car, so every car that starts repeats the same
  // setting.
  if (auto* device = world().system<engine::Device>()) device->setVsync(false);
}

void Cars::onCollisionEnter(const engine::Collision& collision) {
  if ((city::tagged(collision, "Head") || city::tagged(collision, "Player")) && !city::ownBody(*this)) {
    engine::Rigidbody& body = city::addPropBody(*this);
    city::push(body, transform().forward(), 25);
    if (ExplodedCar) engine::spawnEffect(world(), *ExplodedCar, transform().position(), transform().rotation());
    gameObject().setActive(false);
    // Barrels and boxes pass true here; false is what lets a car pay even when the animal stands
    // still.
    city::payScore(score, false);
    city::playSound(&AudioHandler::PlayCarsounds);
  }
  city::groundTest(*this, collision);
}

void Cars::removeRigidbody() { gameObject().setActive(false); }

namespace {
const engine::Registration<Cars> kRegistration([] {
  return engine::ClassBuilder<Cars>("Cars")
      .field("score", &Cars::score)
      .field("ExplodedCar", &Cars::ExplodedCar)
      .op("removeRigidbody", &Cars::removeRigidbody)
      .build();
});
}  // namespace
