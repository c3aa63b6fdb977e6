#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

// The HUD's line that a defender is near: shown while any of `guards` (objects with a
// GuardWarning) warns.
class GuardAlert : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> guards;  // the level's defenders
  engine::Ref<engine::GameObject> line;                 // the HUD line

  void lateUpdate() override;
};
