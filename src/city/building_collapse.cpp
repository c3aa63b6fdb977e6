#include "city/building_collapse.h"

#include <string>

#include "city/city_links.h"
#include "platform/graphics/effect.h"
#include "platform/physics/physics.h"
#include "platform/core/rotation_tween.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

namespace city {

bool SwingGate::newBlow(const engine::Collision& collision) {
  engine::Collider* head = collision.collider;
  if (!head) return false;
  if (head_.get() == head && swing_ == head->timesEnabled()) return false;
  head_ = head;
  swing_ = head->timesEnabled();
  return true;
}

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

void strikeTarget(engine::Component& target, int& hits, int& count,
                  engine::Ref<engine::Text> Game_Dailogue::*countText, engine::GameObject* effect) {
  hits += 1;
  if (hits != kTargetBlows) {
    startRocking(target);
    return;
  }
  Globalscript::Score += 100;
  count += 1;
  dialogue::setText(countText, std::to_string(count));
  target.debugLog(std::to_string(count));
  fall(target);
  dialogue::call(&Game_Dailogue::checkSuccess);
  explode(target, effect);
  playSound(&AudioHandler::playHousesounds);
}

}  // namespace city
