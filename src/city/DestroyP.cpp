/*
 * Hands its own object to endEffect with value as the delay; value is read once, at start, so it
 * must be set before then.
 */
#include "city/DestroyP.h"

#include "platform/core/class_info.h"
#include "platform/graphics/effect.h"
#include "platform/core/world.h"

void DestroyP::start() { engine::endEffect(world(), gameObject(), value); }

namespace {
const engine::Registration<DestroyP> kRegistration([] {
  return engine::ClassBuilder<DestroyP>("DestroyP").field("value", &DestroyP::value).build();
});
}  // namespace
