/*
 * Each update adds velocity times the frame's duration to the position, so the distance covered
 * does not depend on frame rate.
 */
#include "animal/Movement.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void Movement::update() {
  transform().setPosition(transform().position() + movementVector * world().time().deltaTime());
}

namespace {
const engine::Registration<Movement> kRegistration([] {
  return engine::ClassBuilder<Movement>("Movement").field("movementVector", &Movement::movementVector).build();
});
}  // namespace
