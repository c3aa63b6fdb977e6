#include "menus/Gorilla_Selection_ZR.h"

#include "platform/class_info.h"

int Gorilla_Selection_ZR::playerSelectionIndex = 0;
int Gorilla_Selection_ZR::checkAnimal = 0;

namespace {
const engine::Registration<Gorilla_Selection_ZR> kRegistration([] {
  return engine::ClassBuilder<Gorilla_Selection_ZR>("Gorilla_Selection_ZR")
      .staticField("playerSelectionIndex", &Gorilla_Selection_ZR::playerSelectionIndex)
      .staticField("checkAnimal", &Gorilla_Selection_ZR::checkAnimal)
      .build();
});
}  // namespace
