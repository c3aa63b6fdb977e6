#include "level/ScriptHolder_Two.h"

#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "state/Globalscript.h"

namespace {
constexpr int kAnimals = 10;  // indices the gorilla screen offers
constexpr std::array<float, 4> kScales{1.3f, 1.6f, 1.8f, 2};  // levels 1, 2, 3, 4 and above
constexpr keys::Kind kKind = keys::Kind::Gorilla;
}  // namespace

void ScriptHolder_Two::awake() { instance = this; }

void ScriptHolder_Two::onEnable() {
  int levelNumber = level::currentLevel(world(), kKind);
  spawnPoint = levelNumber - 1;
  level::scaleAnimals(Players, levelNumber, kScales);
}

void ScriptHolder_Two::start() {
  int k = level::selectedIndex(kKind);
  if (k < 0 || k >= kAnimals) return;
  point = Globalscript::spawnPonits;
  level::placeAnimal(world(), Players, Attack, SpawnPoint, spawnPoint, k, kAnimals);
}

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
