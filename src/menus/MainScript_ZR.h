#pragma once

#include "platform/component.h"

// The main menu. Its statics are read by the other screens and the level.
class MainScript_ZR : public engine::Component {
 public:
  static MainScript_ZR* instance;  // the live main menu, while one exists
  static int score;                // coin balance in memory, mirroring "Score" as last loaded or changed

  void awake() override;
  void onDestroy() override;
};
