/*
 * Polls the listed input buttons every update and clicks the paired on-screen button, skipping
 * keys whose button reference is empty.
 */
#include "level/ButtonKeys.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void ButtonKeys::update() {
  for (const Key& k : keys)
    if (engine::Button* b = k.button.get(); b && world().input().buttonDown(k.input)) b->click();
}

namespace {
const engine::Registration<ButtonKeys> kRegistration([] { return engine::ClassBuilder<ButtonKeys>("ButtonKeys").build(); });
}  // namespace
