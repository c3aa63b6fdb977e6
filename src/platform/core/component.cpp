/*
 * Hands a component's delayed calls, routines and log lines to its world, reached through object_,
 * which is null during construction, so a constructor must not call these methods.
 */
#include "platform/core/component.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, so that isActiveAndEnabled already gives the new answer
  // during the notification.
  enabled_ = enabled;
  world().activationChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::invoke(std::string_view operation, float delay) { world().scheduler().invoke(*this, operation, delay); }

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
  // The extra rate argument makes the call repeat; invoke above leaves it out.
  world().scheduler().invoke(*this, operation, delay, rate);
}

void Component::cancelInvoke(std::string_view operation) { world().scheduler().cancelInvoke(*this, operation); }

bool Component::isInvoking(std::string_view operation) const {
  return world().scheduler().isInvoking(*this, operation);
}

RoutineId Component::startRoutine(Routine routine) { return world().scheduler().start(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }

void Component::debugLog(std::string_view line) const { world().log().debug(line); }

}  // namespace engine
