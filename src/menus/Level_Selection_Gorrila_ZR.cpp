#include "menus/Level_Selection_Gorrila_ZR.h"

#include "platform/class_info.h"

int Level_Selection_Gorrila_ZR::currentLevel_Two = 0;

namespace {
const engine::Registration<Level_Selection_Gorrila_ZR> kRegistration([] {
  return engine::ClassBuilder<Level_Selection_Gorrila_ZR>("Level_Selection_Gorrila_ZR")
      .staticField("currentLevel_Two", &Level_Selection_Gorrila_ZR::currentLevel_Two)
      .build();
});
}  // namespace
