/*
 * Sets up the dinosaurs of a scene by passing this holder's lists to the shared steps in
 * level_kinds. Waking publishes the holder for lookups, enabling scales the animals and sets
 * `spawnPoint`, and start uses that index to place the chosen one.
 */
#include "level/ScriptHolder.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"

namespace {
constexpr keys::Kind kKind = keys::Kind::Dino;
}  // namespace

void ScriptHolder::awake() { instance = this; }

void ScriptHolder::onEnable() { level::enableHolder(world(), kKind, Players, spawnPoint); }

void ScriptHolder::start() { level::startHolder(world(), kKind, Players, Attack, SpawnPoint, spawnPoint, point); }

namespace {
const engine::Registration<ScriptHolder> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder>("ScriptHolder")
      .field("Players", &ScriptHolder::Players)
      .field("Attack", &ScriptHolder::Attack)
      .field("SpawnPoint", &ScriptHolder::SpawnPoint)
      .field("spawnPoint", &ScriptHolder::spawnPoint)
      .field("point", &ScriptHolder::point)
      .build();
});
}  // namespace
