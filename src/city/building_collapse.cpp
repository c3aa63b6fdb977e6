/*
 * Carries a building or mission target from its first blow to its removal. SwingGate decides
 * whether a contact is a new blow, and showBlow draws it. strikeTarget joins the steps for mission
 * targets: it rocks the target on a blow that does not fell it, and on the felling one pays,
 * counts, drops and removes it. The hit and target counts belong to the caller and are passed by
 * reference.
 */
#include "city/building_collapse.h"

#include <algorithm>
#include <string>

#include "platform/core/class_info.h"
#include "platform/graphics/mesh_renderer.h"

#include "city/city_links.h"
#include "platform/graphics/effect.h"
#include "platform/physics/physics.h"
#include "platform/core/rotation_tween.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

namespace city {

// A blow is known by its collider and that collider's timesEnabled. If the box was enabled for the
// 4th time, its first contact counts, a second one at 4 is refused, and one at 5 counts again. A
// contact without a collider is no blow and leaves the memory as it was.
bool SwingGate::newBlow(const engine::Collision& collision) {
  engine::Collider* head = collision.collider;
  if (!head) return false;
  if (head_.get() == head && swing_ == head->timesEnabled()) return false;
  head_ = head;
  swing_ = head->timesEnabled();
  return true;
}

// Falls in a straight line from 1 to kDarkest. With 3 blows the shades are about 0.82, 0.63 and
// 0.45; further hits stay at 0.45. The test for zero blows avoids a division by zero.
float blowShade(int hits, int blows) {
  constexpr float kDarkest = 0.45f;  // the tint at the blow that brings it down
  if (blows <= 0) return 1;
  float share = std::clamp(static_cast<float>(hits) / static_cast<float>(blows), 0.0f, 1.0f);
  return 1 - (1 - kDarkest) * share;
}

namespace {

// Shakes the view of whatever follows the animal on the main camera: the components there that
// have a "shake" operation, found through the class table, since the city knows no camera of
// the animal's.
void shakeMainCamera(engine::World& world, float metres) {
  engine::GameObject* camera = world.findWithTag("MainCamera");
  if (!camera) return;
  for (const auto& c : camera->components()) {
    const engine::ClassInfo* info = engine::ClassRegistry::get().of(*c);
    if (const engine::OperationInfo* op = info ? info->operation("shake") : nullptr) op->call(*c, metres);
  }
}

}  // namespace

void showBlow(engine::Component& building, int hits, int blows) {
  constexpr float kShakeMetres = 0.35f;
  float shade = blowShade(hits, blows);
  // The tint is set from the hit count, not multiplied into the old one, so the darkening does not
  // compound. Green and blue are a little lower than red, which warms the colour; alpha is kept.
  for (auto* mesh : building.gameObject().getComponents<engine::MeshRenderer>())
    mesh->tint = {shade, shade * 0.96f, shade * 0.92f, mesh->tint.a};
  // The last blow shakes half as hard again: 0.525 metres instead of 0.35.
  shakeMainCamera(building.world(), kShakeMetres * (hits >= blows ? 1.5f : 1.0f));
  building.world().time().requestHitStop(kBlowHitStop);
}

// OFFRotation is called by name on the building's own component, so a class that uses this must
// register an operation of that name.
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
  if (hits <= kTargetBlows) showBlow(target, hits, kTargetBlows);
  // Equality makes the fall and its pay happen once, at exactly 5 hits. Any other count, below or
  // above, only rocks the target.
  if (hits != kTargetBlows) {
    startRocking(target);
    return;
  }
  Globalscript::Score += 100;
  state::earn(state::Earning::Mission, 100);
  // Raised before the text is set, so that the HUD includes this target.
  count += 1;
  dialogue::setText(countText, std::to_string(count));
  target.debugLog(std::to_string(count));
  fall(target);
  dialogue::call(&Game_Dailogue::checkSuccess);
  explode(target, effect);
  playSound(&AudioHandler::playHousesounds);
}

}  // namespace city
