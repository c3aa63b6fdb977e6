/*
 * Turns blows of the animal's head into hits on a mission target that counts towards the bus
 * tally. The collision handler filters contacts, then hands strikeTarget this target's own hit
 * counter, the shared tally, its dialogue label and the collapse effect.
 */
#include "city/missionSuccess.h"

#include "city/building_collapse.h"
#include "city/city_links.h"
#include "platform/core/class_info.h"
#include "state/Globalscript.h"

void missionSuccess::onCollisionEnter(const engine::Collision& collision) {
  // The tag is tested first, so contacts with other parts never reach blows_ and have no say in
  // what counts as new.
  if (!city::tagged(collision, "Head") || !blows_.newBlow(collision)) return;
  city::strikeTarget(*this, AttackingHit, Globalscript::busesCount, &Game_Dailogue::busesCountText,
                     BuildingExplosionEffect.get());
}

void missionSuccess::BuildingRotation() { city::startRocking(*this); }

void missionSuccess::OFFRotation() { city::stopRocking(*this); }

void missionSuccess::success() { city::dialogue::call(&Game_Dailogue::Complete); }

namespace {
const engine::Registration<missionSuccess> kRegistration([] {
  return engine::ClassBuilder<missionSuccess>("missionSuccess")
      .field("AttackingHit", &missionSuccess::AttackingHit)
      .field("BuildingExplosionEffect", &missionSuccess::BuildingExplosionEffect)
      .op("BuildingRotation", &missionSuccess::BuildingRotation)
      .op("OFFRotation", &missionSuccess::OFFRotation)
      .op("success", &missionSuccess::success)
      .build();
});
}  // namespace
