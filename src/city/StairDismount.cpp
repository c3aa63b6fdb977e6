#include "city/StairDismount.h"

#include <string>

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/time.h"
#include "platform/core/value.h"

void StairDismount::do_Ragdoll(engine::Transform& getdirection, float impactforce) {
  // The force acts over one physics step, as a push in the default mode does.
  if (auto* ragdoll = getComponent<engine::Ragdoll>())
    ragdoll->setRagdollMode(getdirection.forward() * (impactforce * engine::Time::kFixedStep));
  engine::Rigidbody* spine = spineobj.get();
  debugLog("what: " + (spine ? spine->gameObject().name : std::string("null")));
}

namespace {
const engine::Registration<StairDismount> kRegistration([] {
  return engine::ClassBuilder<StairDismount>("StairDismount").field("spineobj", &StairDismount::spineobj).build();
});
}  // namespace
