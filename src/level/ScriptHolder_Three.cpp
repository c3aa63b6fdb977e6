/*
 * Sets up the snakes of a scene through the same shared steps in level_kinds as the other kinds,
 * differing only in the kind passed. Enabling has to come before start, because it writes the
 * `spawnPoint` index that start uses to place the chosen snake.
 */
#include "level/ScriptHolder_Three.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"

namespace {
constexpr keys::Kind kKind = keys::Kind::Snake;
}  // namespace

void ScriptHolder_Three::awake() { instance = this; }

void ScriptHolder_Three::onEnable() { level::enableHolder(world(), kKind, Players, spawnPoint); }

void ScriptHolder_Three::start() { level::startHolder(world(), kKind, Players, Attack, SpawnPoint, spawnPoint, point); }

namespace {
const engine::Registration<ScriptHolder_Three> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder_Three>("ScriptHolder_Three")
      .field("Players", &ScriptHolder_Three::Players)
      .field("Attack", &ScriptHolder_Three::Attack)
      .field("SpawnPoint", &ScriptHolder_Three::SpawnPoint)
      .field("spawnPoint", &ScriptHolder_Three::spawnPoint)
      .field("point", &ScriptHolder_Three::point)
      .build();
});
}  // namespace
