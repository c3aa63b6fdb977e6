#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

// What the level's components share about the chosen animal kind: its flag, its level key, the
// active animal of its set-up holder.
namespace level {

/// The kinds in the order every in-level component tests them.
inline constexpr std::array<keys::Kind, 3> kKinds{keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake};

/// The kind's flag reads 1.
bool kindOn(engine::World& world, keys::Kind kind);
/// The kind's current-level key.
int currentLevel(engine::World& world, keys::Kind kind);
/// "ChallengeMode" reads 1.
bool challengeMode(engine::World& world);
/// `playerSelectionIndex` of the kind's selection screen.
int selectedIndex(keys::Kind kind);
/// The kind's active animal: Players[playerSelectionIndex] of its set-up holder; null when the
/// holder or the entry is missing.
engine::GameObject* activeAnimal(keys::Kind kind);
/// The attack control of the kind's active animal: Attack[playerSelectionIndex] of its holder.
engine::GameObject* activeAttack(keys::Kind kind);
/// Activates the second child of the kind's active animal (its celebration), when it has one.
void celebrate(keys::Kind kind);

/// A coin balance with `more` added, held at the int range, so that a large balance (an edited
/// save) stays the largest instead of wrapping negative.
inline int addCoins(int coins, int more) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{coins} + more, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

/// Shows or hides the object when it is set.
inline void show(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

/// Entry `index` of a list of object references, or null.
inline engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

/// The animal set-up shared by the three holders, with the kind's figures from the catalogue.
/// On enable: the spawn point of the kind's current level, and every animal of the kind scaled
/// by the level's entry of the kind's scales (levels 1, 2, 3 and 4 or above; below 1 nothing
/// changes).
void enableHolder(engine::World& world, keys::Kind kind, const std::vector<engine::Ref<engine::GameObject>>& players,
                  int& spawnPoint);
/// On start: when the selection is one of the kind's slots, takes the spawn-point counter into
/// `point` and places the chosen animal at the spawn point.
void startHolder(engine::World& world, keys::Kind kind, const std::vector<engine::Ref<engine::GameObject>>& players,
                 const std::vector<engine::Ref<engine::GameObject>>& attack,
                 const std::vector<engine::Ref<engine::GameObject>>& spawnPoints, int spawnPoint, int& point);

}  // namespace level
