/*
 * Switches each card's glow on or off from its kind's saved mode flag.
 */
#include "menus/KindHighlight.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void KindHighlight::refresh() {
  auto& store = world().store();
  // Same order as glows: the index pairs a glow with its kind, so both lists must change together.
  const keys::Kind kinds[] = {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake};
  for (size_t k = 0; k < glows.size(); ++k)
    if (auto* glow = glows[k].get()) glow->setActive(store.getInt(keys::modeFlag(kinds[k])) == 1);
}

namespace {
const engine::Registration<KindHighlight> kRegistration([] {
  return engine::ClassBuilder<KindHighlight>("KindHighlight").op("refresh", &KindHighlight::refresh).build();
});
}  // namespace
