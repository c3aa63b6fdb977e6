#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

// The gorilla set-up of a gameplay scene: every gorilla of the scene and its attack control, in
// the order of the selection screen, and one spawn point per level. When enabled it scales all
// of them by the level; before its first frame it places the chosen one at the level's spawn
// point and activates it.
class ScriptHolder_Two : public engine::Component {
 public:
  // The holder of the current scene, registered on wake so that no start depends on the order
  // of starts; null once destroyed.
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<ScriptHolder_Two> instance;
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};

  std::vector<engine::Ref<engine::GameObject>> Players;     // one per animal of the kind
  std::vector<engine::Ref<engine::GameObject>> Attack;      // one attack control per animal, same order
  std::vector<engine::Ref<engine::GameObject>> SpawnPoint;  // entry n - 1 places the animal of level n
  int spawnPoint = 0;  // the current level minus 1
  int point = 0;       // copy of Globalscript::spawnPonits taken at start; nothing reads it

  void awake() override;
  void onEnable() override;
  void start() override;
};
