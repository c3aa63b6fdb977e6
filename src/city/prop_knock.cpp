#include "city/prop_knock.h"

#include "city/city_links.h"
#include "platform/core/world.h"

namespace city {

engine::Rigidbody& addPropBody(engine::Component& prop) { return prop.gameObject().addComponent<engine::Rigidbody>(); }

void push(engine::Rigidbody& body, engine::Vec3 axis, float force) { body.addForce(axis * force); }

void groundTest(engine::Component& prop, const engine::Collision& collision) {
  if (tagged(collision, "Ground") && ownBody(prop)) prop.invoke("removeRigidbody", 3);
}

void settle(engine::Component& prop) {
  if (engine::Rigidbody* body = ownBody(prop)) prop.world().destroy(*body);
}

}  // namespace city
