#pragma once

#include <vector>

#include "menus/animal_screen.h"
#include "platform/core/run_state.h"
#include "state/menu_values.h"

// The snake screen: browse the snakes on the stage, buy locked ones with coins and go on with
// the one on show (the free snake when the one on show is locked). Each snake's saved price key
// holds what is still to pay for it; 0 = owned. Its statics tell the level which snake plays.
class Snake_Selection_ZR : public menus::AnimalScreen {
 public:
  // index of the snake that plays
  static constexpr engine::RunValue<&MenuValues::snakePlayerSelectionIndex> playerSelectionIndex{};
  // index of the snake to show first when the screen opens
  static constexpr engine::RunValue<&MenuValues::snakeCheckAnimal> checkAnimal{};

  engine::Ref<engine::Text> snakePrize;                    // price of the snake on show; its parent is the price box
  std::vector<engine::Ref<engine::GameObject>> snakeList;  // one model per snake
  std::vector<int> snakeCost;  // prices: set by the scene, then taken from the saved price keys

  static const Kind kScreen;  // its keys and statics, as the screen uses them

  Snake_Selection_ZR();

 protected:
  Stock stock() override { return {snakeList, snakePrize, snakeCost}; }
};
