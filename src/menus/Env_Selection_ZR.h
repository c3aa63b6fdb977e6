#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

// The environment screen: pick one of the two cities, wait behind the loading panel, and the
// choice is recorded in "ENV1" / "ENV2" before the animal-kind panel takes over.
class Env_Selection_ZR : public engine::Component {
 public:
  static constexpr float kLoadingWait = 8;  // seconds of game time behind the loading panel

  engine::Ref<engine::GameObject> envSelection;   // this environment panel
  engine::Ref<engine::GameObject> modeSelection;  // the animal-kind panel
  std::vector<engine::Ref<engine::GameObject>> GLOW;  // highlight of the first city (0) and the second (1)
  engine::Ref<engine::GameObject> next;           // next control of the first city
  engine::Ref<engine::GameObject> next1;          // next control of the second city
  engine::Ref<engine::GameObject> loading_panal;  // shown during the wait
  engine::ClipRef buttonSound;                    // click, played through this object's audio source
  engine::Ref<engine::Text> coinsText;            // the coin balance

  void start() override;

  void ENV1Selection();
  void ENV2Selection();
  void next11();
  void next22();
  void backButton();
  void nextButton();
  /// End of the first city's wait: records it and hands over to the kind panel.
  void loadingadpanal();
  /// End of the second city's wait.
  void loadingadpanal1();

 private:
  void highlight(int city);
  void endWait(int city);  // the catalogue's city, 0 first
  void moveOn();
  void playClick();
};
