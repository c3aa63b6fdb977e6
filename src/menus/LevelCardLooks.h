#pragma once

#include <vector>

#include "menus/level_grid.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// Shows how each level stands on its card and on the level strip: a completed level in its own
// colour with a tick, an open one in the kind's bright colour, a locked one dimmed under its lock
// (the lock badges themselves are the grid's). Follows the saved progress every frame, so a
// level won elsewhere shows at once.
class LevelCardLooks : public engine::Component {
 public:
  /// What shows one level: its faces (the card's and the strip button's images) and ticks.
  struct Level {
    std::vector<engine::Ref<engine::Image>> faces;
    std::vector<engine::Ref<engine::GameObject>> ticks;  // shown while the level is completed
  };

  engine::Ref<LevelGrid> grid;
  std::vector<Level> levels;  // level i + 1
  engine::Color completedColor{0.93f, 0.91f, 0.84f, 1};
  engine::Color openColor = engine::Color::white();
  engine::Color lockedColor{0.42f, 0.43f, 0.46f, 1};

  void onEnable() override { apply(); }
  void lateUpdate() override { apply(); }

 private:
  void apply();
};
