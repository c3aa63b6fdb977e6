#pragma once

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

// Keeps the level strip's lock icons in step with the lock badges of the level cards, which the
// level grid hides for the open levels when it opens.
class LevelStripLocks : public engine::Component {
 public:
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> locks;  // card badge, strip lock

  void onEnable() override { sync(); }
  void lateUpdate() override { sync(); }

 private:
  void sync();
};
