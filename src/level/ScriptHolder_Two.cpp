/*
 * Sets up the gorillas of a scene by handing its lists to level_kinds. Waking publishes the
 * instance through which level_kinds finds the active gorilla and its attack control; enabling
 * derives `spawnPoint` from the level, and start then places the animal there.
 */
#include "level/ScriptHolder_Two.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"

namespace {
constexpr keys::Kind kKind = keys::Kind::Gorilla;
}  // namespace

void ScriptHolder_Two::awake() { instance = this; }

void ScriptHolder_Two::onEnable() { level::enableHolder(world(), kKind, Players, spawnPoint); }

void ScriptHolder_Two::start() { level::startHolder(world(), kKind, Players, Attack, SpawnPoint, spawnPoint, point); }

namespace {
const engine::Registration<ScriptHolder_Two> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder_Two>("ScriptHolder_Two")
      .field("Players", &ScriptHolder_Two::Players)
      .field("Attack", &ScriptHolder_Two::Attack)
      .field("SpawnPoint", &ScriptHolder_Two::SpawnPoint)
      .field("spawnPoint", &ScriptHolder_Two::spawnPoint)
      .field("point", &ScriptHolder_Two::point)
      .build();
});
}  // namespace
