/*
 * Holds the steps that dinosaurs, gorillas and snakes share, with the kind as a parameter. The
 * stored flags and levels say what is being played, and the holders' static instances lead to the
 * animals and attack controls of the scene. A holder calls enableHolder first, which scales its
 * animals and sets the spawn index, then startHolder, which places and activates the selected
 * animal. The lookups of the active animal and attack control use the same selection index.
 */
#include "level/level_kinds.h"

#include <utility>

#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "platform/canvas/minimap.h"
#include "platform/core/time.h"
#include "state/Globalscript.h"
#include "state/catalogue.h"
#include "state/menu_values.h"

namespace level {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

bool kindOn(engine::World& world, keys::Kind kind) { return world.store().getInt(keys::modeFlag(kind)) == 1; }

int currentLevel(engine::World& world, keys::Kind kind) { return world.store().getInt(keys::currentLevel(kind)); }

bool challengeMode(engine::World& world) { return world.store().getInt(keys::kChallengeMode) == 1; }

int selectedIndex(keys::Kind kind) { return state::playerSelectionIndex(kind); }

namespace {

/// The Players and Attack lists of the kind's set-up holder; null when there is no holder.
std::pair<const ObjectList*, const ObjectList*> holderLists(keys::Kind kind) {
  // The holders are separate classes with no shared list type to go through, so each kind needs
  // its own case; a new kind needs one here too.
  switch (kind) {
    case keys::Kind::Dino:
      if (ScriptHolder* h = ScriptHolder::instance.get()) return {&h->Players, &h->Attack};
      break;
    case keys::Kind::Gorilla:
      if (ScriptHolder_Two* h = ScriptHolder_Two::instance.get()) return {&h->Players, &h->Attack};
      break;
    case keys::Kind::Snake:
      if (ScriptHolder_Three* h = ScriptHolder_Three::instance.get()) return {&h->Players, &h->Attack};
      break;
  }
  return {nullptr, nullptr};
}

}  // namespace

engine::GameObject* activeAnimal(keys::Kind kind) {
  const ObjectList* players = holderLists(kind).first;
  return players ? entry(*players, selectedIndex(kind)) : nullptr;
}

engine::GameObject* activeAttack(keys::Kind kind) {
  const ObjectList* attack = holderLists(kind).second;
  return attack ? entry(*attack, selectedIndex(kind)) : nullptr;
}

void celebrate(keys::Kind kind) {
  engine::GameObject* animal = activeAnimal(kind);
  // The child is taken by position, so reordering an animal's children changes what is switched
  // on. Animals with fewer than two children are left as they are.
  if (animal && animal->children().size() >= 2) animal->children()[1]->setActive(true);
}

namespace {

void scaleAnimals(const std::vector<engine::Ref<engine::GameObject>>& players, int level,
                  const std::array<float, 4>& scales) {
  // A level below 1 would index before the start of `scales`, so the animals keep their size.
  if (level < 1) return;
  // Levels from 4 up share the last scale: level 2 reads entry 1, level 4 and level 9 both read
  // entry 3.
  float s = scales[std::min(level, 4) - 1];
  for (const auto& p : players)
    if (engine::GameObject* animal = p.get()) animal->transform().setLocalScale({s, s, s});
}

void placeAnimal(engine::World& world, const std::vector<engine::Ref<engine::GameObject>>& players,
                 const std::vector<engine::Ref<engine::GameObject>>& attack,
                 const std::vector<engine::Ref<engine::GameObject>>& spawnPoints, int spawnPoint, int k, int count) {
  if (k < 0 || k >= count) return;
  engine::GameObject* animal = entry(players, k);
  if (!animal) return;  // the scene has no animal at that index
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  if (engine::GameObject* map = hud ? hud->miniMap.get() : nullptr)
    if (auto* controller = map->getComponent<engine::MinimapController>()) controller->player = animal;
  // Without a spawn point for the level, the animal keeps its place in the scene and is still
  // activated.
  if (engine::GameObject* at = entry(spawnPoints, spawnPoint)) {
    animal->transform().setPosition(at->transform().position());
    animal->transform().setRotation(at->transform().rotation());
  }
  animal->setActive(true);
  show(entry(attack, k), true);
  // Free play hides the bar in the dialogue controller's start; shown only in challenge mode, it
  // ends the same whichever of the two starts runs first.
  if (hud && challengeMode(world)) show(hud->StaminaBar.get(), true);
  // Complete() slows time to 0.3 and Failed() stops it at 0; a level begun at either scale would
  // crawl or stand still.
  world.time().setTimeScale(1);
}

}  // namespace

void enableHolder(engine::World& world, keys::Kind kind, const std::vector<engine::Ref<engine::GameObject>>& players,
                  int& spawnPoint) {
  int levelNumber = currentLevel(world, kind);
  // Level 1 uses spawn entry 0. The index is stored in the holder, which passes it back to
  // startHolder.
  spawnPoint = levelNumber - 1;
  scaleAnimals(players, levelNumber, catalogue::kind(kind).scales);
}

void startHolder(engine::World& world, keys::Kind kind, const std::vector<engine::Ref<engine::GameObject>>& players,
                 const std::vector<engine::Ref<engine::GameObject>>& attack,
                 const std::vector<engine::Ref<engine::GameObject>>& spawnPoints, int spawnPoint, int& point) {
  int k = selectedIndex(kind);
  int slots = catalogue::kind(kind).slots;
  // An index outside the kind's slots leaves `point`, the animals and the time scale untouched.
  if (k < 0 || k >= slots) return;
  point = Globalscript::spawnPonits;
  placeAnimal(world, players, attack, spawnPoints, spawnPoint, k, slots);
}

}  // namespace level
