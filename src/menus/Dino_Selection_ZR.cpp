#include "menus/Dino_Selection_ZR.h"

#include "platform/class_info.h"

int Dino_Selection_ZR::playerSelectionIndex = 0;
int Dino_Selection_ZR::checkAnimal = 0;

namespace {
const engine::Registration<Dino_Selection_ZR> kRegistration([] {
  return engine::ClassBuilder<Dino_Selection_ZR>("Dino_Selection_ZR")
      .staticField("playerSelectionIndex", &Dino_Selection_ZR::playerSelectionIndex)
      .staticField("checkAnimal", &Dino_Selection_ZR::checkAnimal)
      .build();
});
}  // namespace
