#include "menus/Snake_Selection_ZR.h"

#include "platform/class_info.h"

int Snake_Selection_ZR::playerSelectionIndex = 0;
int Snake_Selection_ZR::checkAnimal = 0;

namespace {
const engine::Registration<Snake_Selection_ZR> kRegistration([] {
  return engine::ClassBuilder<Snake_Selection_ZR>("Snake_Selection_ZR")
      .staticField("playerSelectionIndex", &Snake_Selection_ZR::playerSelectionIndex)
      .staticField("checkAnimal", &Snake_Selection_ZR::checkAnimal)
      .build();
});
}  // namespace
