/*
 * Starting the component launches a coroutine that sleeps for `seconds`, then destroys the whole
 * object, so other components on it go too.
 */
#include "animal/EffectTimer.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void EffectTimer::start() { startRoutine(expire()); }

engine::Routine EffectTimer::expire() {
  co_await engine::WaitSeconds{seconds};
  world().destroy(gameObject());
}

namespace {
const engine::Registration<EffectTimer> kRegistration([] {
  return engine::ClassBuilder<EffectTimer>("EffectTimer").field("seconds", &EffectTimer::seconds).build();
});
}  // namespace
