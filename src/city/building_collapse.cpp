#include "city/building_collapse.h"

#include "city/city_links.h"
#include "platform/effect.h"
#include "platform/physics.h"
#include "platform/rotation_tween.h"
#include "platform/world.h"

namespace city {

void startRocking(engine::Component& building) {
  if (auto* tween = building.getComponent<engine::RotationTween>()) tween->setEnabled(true);
  building.invoke("OFFRotation", 1);
}

void stopRocking(engine::Component& building) {
  if (auto* tween = building.getComponent<engine::RotationTween>()) tween->setEnabled(false);
}

void fall(engine::Component& building) {
  if (auto* tween = building.getComponent<engine::RotationTween>()) tween->setEnabled(true);
  if (engine::Rigidbody* body = ownBody(building)) body->isKinematic = false;
  if (auto* mesh = building.getComponent<engine::MeshCollider>()) mesh->setEnabled(false);
}

void explode(engine::Component& building, engine::GameObject* effect) {
  engine::World& world = building.world();
  engine::Transform& t = building.transform();
  if (effect) engine::endEffect(world, engine::spawnEffect(world, *effect, t.position(), t.rotation()), 3);
  engine::endEffect(world, building.gameObject(), 3);
}

}  // namespace city
