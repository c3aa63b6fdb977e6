/*
 * A single pass over the world's objects at start gives each qualifying body one impulse, measured
 * from object position to object position.
 */
#include "animal/Shockwave.h"

#include "platform/core/class_info.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"

void Shockwave::start() {
  engine::Vec3 centre = transform().position();
  world().forEachObject([&](engine::GameObject& o) {
    auto* body = o.getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic || o.tag == "Player") return;
    engine::Vec3 away = o.transform().position() - centre;
    float d = away.length();
    // A body at the very centre has no direction, and dividing by its distance would blow up.
    if (d > radius || d < 1e-3f) return;
    // With the defaults, a body 4 m away on the level gets 30 N s outward and 15 upward.
    body->addForce((away / d + engine::Vec3::up() * 0.5f) * (impulse * (1 - d / radius)), engine::ForceMode::Impulse);
  });
}

namespace {
const engine::Registration<Shockwave> kRegistration([] {
  return engine::ClassBuilder<Shockwave>("Shockwave")
      .field("radius", &Shockwave::radius)
      .field("impulse", &Shockwave::impulse)
      .build();
});
}  // namespace
