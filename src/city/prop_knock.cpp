#include "city/prop_knock.h"

#include "city/PropDebris.h"
#include "city/city_links.h"
#include "platform/core/world.h"

namespace city {

engine::Rigidbody& addPropBody(engine::Component& prop) {
  // A knock breaks a few bits off, which fall where the prop stood.
  engine::Vec3 at = prop.transform().position();
  PropDebris::scatter(prop.world(), at, at.y);
  return prop.gameObject().addComponent<engine::Rigidbody>();
}

void push(engine::Rigidbody& body, engine::Vec3 axis, float force) { body.addForce(axis * force); }

void groundTest(engine::Component& prop, const engine::Collision& collision) {
  if (tagged(collision, "Ground") && ownBody(prop)) prop.invoke("removeRigidbody", 3);
}

void settle(engine::Component& prop) {
  if (engine::Rigidbody* body = ownBody(prop)) prop.world().destroy(*body);
}

}  // namespace city
