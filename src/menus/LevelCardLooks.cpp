/*
 * Colours each level's images and shows or hides its ticks according to the state the level grid
 * reports.
 */
#include "menus/LevelCardLooks.h"

#include "platform/core/class_info.h"

void LevelCardLooks::apply() {
  LevelGrid* g = grid.get();
  // Without a grid the cards keep the looks they have.
  if (!g) return;
  for (size_t i = 0; i < levels.size(); ++i) {
    // The list counts from 0 and the grid from 1: levels[0] is dressed for level 1.
    LevelGrid::LevelState state = g->levelState(static_cast<int>(i) + 1);
    const engine::Color& color = state == LevelGrid::LevelState::Completed ? completedColor
                                 : state == LevelGrid::LevelState::Open    ? openColor
                                                                           : lockedColor;
    for (const auto& face : levels[i].faces)
      if (engine::Image* image = face.get()) image->color = color;
    for (const auto& tick : levels[i].ticks)
      if (engine::GameObject* o = tick.get()) o->setActive(state == LevelGrid::LevelState::Completed);
  }
}

namespace {
const engine::Registration<LevelCardLooks> kRegistration([] {
  return engine::ClassBuilder<LevelCardLooks>("LevelCardLooks").field("grid", &LevelCardLooks::grid).build();
});
}  // namespace
