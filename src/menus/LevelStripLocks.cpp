/*
 * Copies each card badge's own active flag to its strip lock, skipping pairs with either end
 * unset.
 */
#include "menus/LevelStripLocks.h"

#include "platform/core/class_info.h"

void LevelStripLocks::sync() {
  for (auto& [badge, lock] : locks)
    if (badge && lock) lock->setActive(badge->activeSelf());
}

namespace {
const engine::Registration<LevelStripLocks> kRegistration([] {
  return engine::ClassBuilder<LevelStripLocks>("LevelStripLocks").build();
});
}  // namespace
