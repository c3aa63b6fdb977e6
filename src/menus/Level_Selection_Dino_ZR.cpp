#include "menus/Level_Selection_Dino_ZR.h"

#include "platform/class_info.h"

int Level_Selection_Dino_ZR::currentLevel = 0;

namespace {
const engine::Registration<Level_Selection_Dino_ZR> kRegistration([] {
  return engine::ClassBuilder<Level_Selection_Dino_ZR>("Level_Selection_Dino_ZR")
      .staticField("currentLevel", &Level_Selection_Dino_ZR::currentLevel)
      .build();
});
}  // namespace
