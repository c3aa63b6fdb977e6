#include "animal/rotation1.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void rotation1::update() {
  float degrees = speed * world().time().deltaTime();
  // One turn per flagged axis, always in the order x, y, z.
  if (x) transform().rotate(engine::Vec3::right(), degrees);
  if (y) transform().rotate(engine::Vec3::up(), degrees);
  if (z) transform().rotate(engine::Vec3::forward(), degrees);
}

namespace {
const engine::Registration<rotation1> kRegistration([] {
  return engine::ClassBuilder<rotation1>("rotation1")
      .field("x", &rotation1::x)
      .field("y", &rotation1::y)
      .field("z", &rotation1::z)
      .field("speed", &rotation1::speed)
      .build();
});
}  // namespace
