/*
 * Each time the label is enabled it schedules its own hiding and shifts by a random offset, so a
 * pooled label can be reused just by activating it.
 */
#include "city/FloatingText.h"

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

void FloatingText::onEnable() {
  invoke("disableObject", DestroyTime);
  // The braces below draw x, y, z in that order. With an x intensity of 20, three uses can move
  // the label up to 60 from its start.
  engine::Random& random = world().random();
  engine::Vec3 c = RandomizeIntensity;
  // Added to where the label is now, never reset: repeated uses drift by the sum.
  engine::Vec3 offset{random.range(-c.x, c.x), random.range(-c.y, c.y), random.range(-c.z, c.z)};
  transform().setLocalPosition(transform().localPosition() + offset);
}

void FloatingText::disableObject() { gameObject().setActive(false); }

namespace {
// The op name must match the string given to invoke.
const engine::Registration<FloatingText> kRegistration([] {
  return engine::ClassBuilder<FloatingText>("FloatingText")
      .field("DestroyTime", &FloatingText::DestroyTime)
      .field("RandomizeIntensity", &FloatingText::RandomizeIntensity)
      .op("disableObject", &FloatingText::disableObject)
      .build();
});
}  // namespace
