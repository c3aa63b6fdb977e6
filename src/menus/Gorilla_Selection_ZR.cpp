/*
 * Fits the shared AnimalScreen to the gorillas: kScreen supplies the saved keys, the statics and
 * the behaviour switches, and the constructor hands it to the base.
 */
#include "menus/Gorilla_Selection_ZR.h"

#include "platform/core/class_info.h"
#include "state/saved_keys.h"

// The two lambdas return references, so the screen can both read and change the values that tell
// the level which gorilla plays.
const menus::AnimalScreen::Kind Gorilla_Selection_ZR::kScreen{
    .priceKey = keys::gorillaPrice,  // "Animal" + i
    .pricesSaved = keys::kCheckLocking,
    .modeFlag = keys::kGorillaMode,
    .playerSelectionIndex = []() -> int& { return state::playerSelectionIndex(keys::Kind::Gorilla); },
    .checkAnimal = []() -> int& { return state::checkAnimal(keys::Kind::Gorilla); },
    .purchaseLine = "Animal: ",
    .browsingShowsPriceBox = true,
    .logsIndexAfterRight = true,
    .logsIndexOnOpen = false,
    .lockedShowsFreeControl = false,  // a locked gorilla leaves that control as it is
    .goesOnWithFreeWhenLocked = false,
};

namespace {

const engine::Registration<Gorilla_Selection_ZR> kRegistration([] {
  using G = Gorilla_Selection_ZR;
  engine::ClassBuilder<G> b("Gorilla_Selection_ZR");
  b.staticField("playerSelectionIndex", &G::playerSelectionIndex)
      .staticField("checkAnimal", &G::checkAnimal)
      .field("gorillaPrize", &G::gorillaPrize)
      .field("gorillaList", &G::gorillaList);
  // Adds the members shared by the animal screens to the same builder, so they register under this
  // class's name.
  menus::addAnimalScreenMembers(b);
  return b.op("moveCamera", &G::moveCamera).build();
});

}  // namespace

Gorilla_Selection_ZR::Gorilla_Selection_ZR() : AnimalScreen(kScreen) {}

void Gorilla_Selection_ZR::moveCamera(int val) { pick(val); }
