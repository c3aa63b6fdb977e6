#include "level/Game_Dailogue.h"

#include "platform/class_info.h"

engine::Ref<Game_Dailogue> Game_Dailogue::instance;
bool Game_Dailogue::checkTarget = false;
bool Game_Dailogue::checkPoints = false;

void Game_Dailogue::awake() { instance = this; }

namespace {
const engine::Registration<Game_Dailogue> kRegistration([] {
  return engine::ClassBuilder<Game_Dailogue>("Game_Dailogue")
      .field("HealthBar", &Game_Dailogue::HealthBar)
      .field("messageText", &Game_Dailogue::messageText)
      .staticField("checkTarget", &Game_Dailogue::checkTarget)
      .staticField("checkPoints", &Game_Dailogue::checkPoints)
      .build();
});
}  // namespace
