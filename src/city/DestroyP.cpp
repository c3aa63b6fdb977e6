/*
 * Passes its own object to engine::endEffect at start, with value as the delay before it goes.
 */
#include "city/DestroyP.h"

#include "platform/class_info.h"
#include "platform/effect.h"
#include "platform/world.h"

void DestroyP::start() { engine::endEffect(world(), gameObject(), value); }

namespace {
const engine::Registration<DestroyP> kRegistration([] {
  return engine::ClassBuilder<DestroyP>("DestroyP").field("value", &DestroyP::value).build();
});
}  // namespace
