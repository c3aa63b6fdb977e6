/*
 * Sets the object's minimap marker once at start, from the mode and the current level of the
 * chosen kind.
 */
#include "level/DisableMap.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "platform/canvas/minimap.h"

void DisableMap::start() {
  engine::World& w = world();
  auto* marker = getComponent<engine::MinimapMarker>();
  if (!marker) return;
  for (keys::Kind kind : level::kKinds) {
    if (!level::kindOn(w, kind)) continue;
    // In challenge mode, level 3 leaves the marker as it was and level 4 switches it off.
    if (!level::challengeMode(w)) marker->setEnabled(true);
    else if (level::currentLevel(w, kind) >= 4) marker->setEnabled(false);
  }
}

namespace {
const engine::Registration<DisableMap> kRegistration([] {
  return engine::ClassBuilder<DisableMap>("DisableMap").build();
});
}  // namespace
