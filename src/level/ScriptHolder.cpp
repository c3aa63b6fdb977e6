#include "level/ScriptHolder.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "state/Globalscript.h"

namespace {
constexpr int kAnimals = 12;  // indices the dinosaur screen offers
constexpr std::array<float, 4> kScales{3, 3.5f, 4, 5};  // levels 1, 2, 3, 4 and above
constexpr keys::Kind kKind = keys::Kind::Dino;
}  // namespace

void ScriptHolder::awake() { instance = this; }

void ScriptHolder::onEnable() {
  int levelNumber = level::currentLevel(world(), kKind);
  spawnPoint = levelNumber - 1;
  level::scaleAnimals(Players, levelNumber, kScales);
}

void ScriptHolder::start() {
  int k = level::selectedIndex(kKind);
  if (k < 0 || k >= kAnimals) return;
  point = Globalscript::spawnPonits;
  level::placeAnimal(world(), Players, Attack, SpawnPoint, spawnPoint, k, kAnimals);
}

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
