#pragma once

#include <vector>

#include "menus/animal_screen.h"
#include "platform/core/run_state.h"
#include "state/menu_values.h"

// The gorilla screen: browse the gorillas on the stage, buy locked ones with coins and go on with
// the one on show. Each gorilla's saved price key holds what is still to pay for it; 0 = owned.
// Its statics tell the level which gorilla plays.
class Gorilla_Selection_ZR : public menus::AnimalScreen {
 public:
  // index of the gorilla that plays
  static constexpr engine::RunValue<&MenuValues::gorillaPlayerSelectionIndex> playerSelectionIndex{};
  // index of the gorilla to show first when the screen opens
  static constexpr engine::RunValue<&MenuValues::gorillaCheckAnimal> checkAnimal{};

  engine::Ref<engine::Text> gorillaPrize;                    // price of the gorilla on show; its parent is the price box
  std::vector<engine::Ref<engine::GameObject>> gorillaList;  // one model per gorilla
  std::vector<int> gorillaCost;  // prices: set by the scene, then taken from the saved price keys

  static const Kind kScreen;  // its keys and statics, as the screen uses them

  Gorilla_Selection_ZR();

  /// Shows gorilla `val`; the scene binds it to one control per gorilla.
  void moveCamera(int val);

 protected:
  Stock stock() override { return {gorillaList, gorillaPrize, gorillaCost}; }
};
