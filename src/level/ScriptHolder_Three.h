#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object.h"

// The snake set-up holder of a gameplay scene: every snake of the scene and its attack
// control, in the order of the selection screen. It registers itself before its first frame;
// the level's scaling and placement of the chosen animal join it with the per-level set-up.
class ScriptHolder_Three : public engine::Component {
 public:
  static engine::Ref<ScriptHolder_Three> instance;  // the holder of the current scene; null once destroyed

  std::vector<engine::Ref<engine::GameObject>> Players;  // one per animal of the kind
  std::vector<engine::Ref<engine::GameObject>> Attack;   // one attack control per animal, same order

  void start() override;
};
