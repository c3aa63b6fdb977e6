#include "city/missionSuccess.h"

#include <string>

#include "city/building_collapse.h"
#include "city/city_links.h"
#include "platform/class_info.h"
#include "state/Globalscript.h"

void missionSuccess::onCollisionEnter(const engine::Collision& collision) {
  if (!city::tagged(collision, "Head")) return;
  AttackingHit += 1;
  if (AttackingHit != 5) {
    BuildingRotation();
    return;
  }
  Globalscript::Score += 100;
  Globalscript::busesCount += 1;
  city::dialogue::setText(&Game_Dailogue::busesCountText, std::to_string(Globalscript::busesCount));
  debugLog(std::to_string(Globalscript::busesCount));
  city::fall(*this);
  city::dialogue::call(&Game_Dailogue::checkSuccess);
  city::explode(*this, BuildingExplosionEffect.get());
  city::playSound(&AudioHandler::playHousesounds);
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
