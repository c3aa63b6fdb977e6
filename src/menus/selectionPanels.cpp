/*
 * Reads the saved kind flags as the scene wakes and shows the flagged kind's panel and model stage
 * in place of the other panels. selectionMode writes these flags with at most one at 1, so the
 * blocks do not compete.
 */
#include "menus/selectionPanels.h"

#include "menus/shown.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void selectionPanels::awake() {
  // The waits on these screens run on game time, so a scale of 0 carried in from elsewhere would
  // stall them.
  world().time().setTimeScale(1);
  auto& store = world().store();
  // With no kind recorded the scene's defaults stay: the environment screen.
  if (store.getInt(keys::kDinoMode) == 1) {
    setShown(envPanel, false);
    setShown(modePanel, false);
    setShown(dinoPanel, true);
    setShown(dinos, true);
    setShown(gorillaPanel, false);
    setShown(snakePanel, false);
  }
  if (store.getInt(keys::kGorillaMode) == 1) {
    setShown(envPanel, false);
    setShown(modePanel, false);
    setShown(dinoPanel, false);
    setShown(gorillaPanel, true);
    // The other kinds' stages are not touched and keep the scene's own setting.
    setShown(gorillas, true);
    setShown(snakePanel, false);
  }
  if (store.getInt(keys::kSnakeMode) == 1) {
    setShown(envPanel, false);
    setShown(modePanel, false);
    setShown(dinoPanel, false);
    setShown(gorillaPanel, false);
    setShown(snakePanel, true);
    setShown(snakes, true);
  }
}

namespace {
const engine::Registration<selectionPanels> kRegistration([] {
  using P = selectionPanels;
  return engine::ClassBuilder<P>("selectionPanels")
      .field("envPanel", &P::envPanel)
      .field("modePanel", &P::modePanel)
      .field("dinoPanel", &P::dinoPanel)
      .field("gorillaPanel", &P::gorillaPanel)
      .field("snakePanel", &P::snakePanel)
      .field("dinos", &P::dinos)
      .field("gorillas", &P::gorillas)
      .field("snakes", &P::snakes)
      .build();
});
}  // namespace
