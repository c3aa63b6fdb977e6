/*
 * Sets up the shared animal screen for snakes. The constructor hands kScreen, with its keys,
 * statics and switches, to AnimalScreen, which does the browsing and buying; the registration puts
 * the snake fields and the shared members into one class table.
 */
#include "menus/Snake_Selection_ZR.h"

#include "platform/core/class_info.h"
#include "state/saved_keys.h"

const menus::AnimalScreen::Kind Snake_Selection_ZR::kScreen{
    .priceKey = keys::snakePrice,  // "Animal_Snake" + i
    .pricesSaved = keys::kCheckLockingTwo,
    .modeFlag = keys::kSnakeMode,
    .playerSelectionIndex = []() -> int& { return state::playerSelectionIndex(keys::Kind::Snake); },
    .checkAnimal = []() -> int& { return state::checkAnimal(keys::Kind::Snake); },
    .purchaseLine = "Animal_Snake: ",
    .browsingShowsPriceBox = false,
    .logsIndexAfterRight = false,
    .logsIndexOnOpen = true,
    .lockedShowsFreeControl = true,
    .goesOnWithFreeWhenLocked = true,
};

namespace {

const engine::Registration<Snake_Selection_ZR> kRegistration([] {
  using S = Snake_Selection_ZR;
  engine::ClassBuilder<S> b("Snake_Selection_ZR");
  b.staticField("playerSelectionIndex", &S::playerSelectionIndex)
      .staticField("checkAnimal", &S::checkAnimal)
      .field("snakePrize", &S::snakePrize)
      .field("snakeList", &S::snakeList);
  menus::addAnimalScreenMembers(b);
  return b.build();
});

}  // namespace

// AnimalScreen keeps a pointer to kScreen, not a copy, so the Kind has to outlive each screen.
Snake_Selection_ZR::Snake_Selection_ZR() : AnimalScreen(kScreen) {}
