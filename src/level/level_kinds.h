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

/// The animal set-up shared by the three holders: the uniform scale of every animal of the kind
/// by level (`scales` for levels 1, 2, 3 and 4 or above; below 1 nothing changes), and the
/// placement of animal `k` (of `count` the kind offers) at the level's spawn point.
void scaleAnimals(const std::vector<engine::Ref<engine::GameObject>>& players, int level,
                  const std::array<float, 4>& scales);
void placeAnimal(engine::World& world, const std::vector<engine::Ref<engine::GameObject>>& players,
                 const std::vector<engine::Ref<engine::GameObject>>& attack,
                 const std::vector<engine::Ref<engine::GameObject>>& spawnPoints, int spawnPoint, int k, int count);

}  // namespace level
