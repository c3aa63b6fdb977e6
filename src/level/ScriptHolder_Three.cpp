#include "level/ScriptHolder_Three.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "state/Globalscript.h"

namespace {
constexpr int kAnimals = 10;  // indices the snake screen offers
constexpr std::array<float, 4> kScales{1.3f, 1.6f, 1.8f, 2};  // levels 1, 2, 3, 4 and above
constexpr keys::Kind kKind = keys::Kind::Snake;
}  // namespace

void ScriptHolder_Three::awake() { instance = this; }

void ScriptHolder_Three::onEnable() {
  int levelNumber = level::currentLevel(world(), kKind);
  spawnPoint = levelNumber - 1;
  level::scaleAnimals(Players, levelNumber, kScales);
}

void ScriptHolder_Three::start() {
  int k = level::selectedIndex(kKind);
  if (k < 0 || k >= kAnimals) return;
  point = Globalscript::spawnPonits;
  level::placeAnimal(world(), Players, Attack, SpawnPoint, spawnPoint, k, kAnimals);
}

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
