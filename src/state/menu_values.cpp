/*
 * Hands out references into the current run's single MenuValues, so callers read and write the
 * per-kind animal indices through the same call.
 */
#include "state/menu_values.h"

#include "platform/core/run_state.h"

namespace state {

MenuValues& menuValues() { return engine::RunState::current().get<MenuValues>(); }

int& playerSelectionIndex(keys::Kind kind) {
  MenuValues& v = menuValues();
  switch (kind) {
    case keys::Kind::Dino: return v.dinoPlayerSelectionIndex;
    case keys::Kind::Gorilla: return v.gorillaPlayerSelectionIndex;
    // Snake leaves the switch for the return below, which also takes a value outside the enum.
    case keys::Kind::Snake: break;
  }
  return v.snakePlayerSelectionIndex;
}

int& checkAnimal(keys::Kind kind) {
  MenuValues& v = menuValues();
  switch (kind) {
    case keys::Kind::Dino: return v.dinoCheckAnimal;
    case keys::Kind::Gorilla: return v.gorillaCheckAnimal;
    case keys::Kind::Snake: break;
  }
  return v.snakeCheckAnimal;
}

}  // namespace state
