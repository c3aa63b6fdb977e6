#include "menus/Level_Selection_Snake_ZR.h"

#include "platform/class_info.h"

int Level_Selection_Snake_ZR::currentLevel_Three = 0;

namespace {
const engine::Registration<Level_Selection_Snake_ZR> kRegistration([] {
  return engine::ClassBuilder<Level_Selection_Snake_ZR>("Level_Selection_Snake_ZR")
      .staticField("currentLevel_Three", &Level_Selection_Snake_ZR::currentLevel_Three)
      .build();
});
}  // namespace
