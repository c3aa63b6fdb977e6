/*
 * Handles a mission target the way missionSuccess does, but credits the building tally and its
 * label instead of the bus ones. Contacts must pass the head and new-blow tests before
 * strikeTarget sees them.
 */
#include "city/missionSuccess1.h"

#include "city/building_collapse.h"
#include "city/city_links.h"
#include "platform/core/class_info.h"
#include "state/Globalscript.h"

void missionSuccess1::onCollisionEnter(const engine::Collision& collision) {
  if (!city::tagged(collision, "Head") || !blows_.newBlow(collision)) return;
  // AttackingHit belongs to this one target, while buildingsCount is static, so every target that
  // passes it adds to the same tally.
  city::strikeTarget(*this, AttackingHit, Globalscript::buildingsCount, &Game_Dailogue::buildingsCountText,
                     BuildingExplosionEffect.get());
}

void missionSuccess1::BuildingRotation() { city::startRocking(*this); }

void missionSuccess1::OFFRotation() { city::stopRocking(*this); }

void missionSuccess1::success() { city::dialogue::call(&Game_Dailogue::Complete); }

namespace {
const engine::Registration<missionSuccess1> kRegistration([] {
  return engine::ClassBuilder<missionSuccess1>("missionSuccess1")
      .field("AttackingHit", &missionSuccess1::AttackingHit)
      .field("BuildingExplosionEffect", &missionSuccess1::BuildingExplosionEffect)
      .op("BuildingRotation", &missionSuccess1::BuildingRotation)
      .op("OFFRotation", &missionSuccess1::OFFRotation)
      .op("success", &missionSuccess1::success)
      .build();
});
}  // namespace
