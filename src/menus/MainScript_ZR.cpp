#include "menus/MainScript_ZR.h"

#include "platform/class_info.h"

MainScript_ZR* MainScript_ZR::instance = nullptr;
int MainScript_ZR::score = 0;

void MainScript_ZR::awake() { instance = this; }

void MainScript_ZR::onDestroy() {
  if (instance == this) instance = nullptr;
}

namespace {
const engine::Registration<MainScript_ZR> kRegistration([] {
  return engine::ClassBuilder<MainScript_ZR>("MainScript_ZR").staticField("score", &MainScript_ZR::score).build();
});
}  // namespace
