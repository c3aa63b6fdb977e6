/*
 * Counts separate blows from objects tagged Head and either rocks the building or brings it down.
 * Ground contacts take their own path, which only schedules the removal of the body. The count,
 * the swing gate and the presence of a body are the state carried from one contact to the next.
 */
#include "city/Building.h"

#include "city/building_collapse.h"
#include "city/city_links.h"
#include "level/Game_Dailogue.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

void Building::onCollisionEnter(const engine::Collision& collision) {
  if (city::tagged(collision, "Ground")) {
    if (city::ownBody(*this)) invoke("removeRigidbody", 3);
    return;
  }
  // The tag is tested first, so contacts with other objects never reach the swing gate.
  if (!city::tagged(collision, "Head") || !blows_.newBlow(collision)) return;
  AttackingHit += 1;
  // Kinematic, so physics forces do not move the building while it is being hit.
  if (!city::ownBody(*this)) gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
  if (AttackingHit <= city::kBuildingBlows) city::showBlow(*this, AttackingHit, city::kBuildingBlows);
  // Equality rather than >= lets the collapse run once, since the count only rises here.
  if (AttackingHit == city::kBuildingBlows)
    collapse();
  else
    BuildingRotation();
}

void Building::collapse() {
  city::fall(*this);
  // Caps the points at the target: 12 of 10 becomes 10 before the text is written.
  if (Globalscript::points >= Globalscript::totalPoints) {
    Globalscript::points = Globalscript::totalPoints;
    city::dialogue::setText(&Game_Dailogue::pointsText, Globalscript::pointsText());
    Game_Dailogue::checkPoints = true;
  }
  city::dialogue::setText(&Game_Dailogue::pointsText, Globalscript::pointsText());
  city::payScore(Score, false, state::Earning::Buildings);
  city::explode(*this, BuildingExplosionEffect.get());
  city::playSound(&AudioHandler::playHousesounds);
}

void Building::BuildingRotation() { city::startRocking(*this); }

void Building::OFFRotation() { city::stopRocking(*this); }

void Building::removeRigidbody() {
  if (engine::Rigidbody* body = city::ownBody(*this)) world().destroy(*body);
}

namespace {
const engine::Registration<Building> kRegistration([] {
  return engine::ClassBuilder<Building>("Building")
      .field("Score", &Building::Score)
      .field("AttackingHit", &Building::AttackingHit)
      .field("BuildingExplosionEffect", &Building::BuildingExplosionEffect)
      .op("BuildingRotation", &Building::BuildingRotation)
      .op("OFFRotation", &Building::OFFRotation)
      .op("removeRigidbody", &Building::removeRigidbody)
      .build();
});
}  // namespace
