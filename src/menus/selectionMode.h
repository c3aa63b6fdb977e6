#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

// The animal-kind screen: pick a dinosaur, a gorilla or a snake and go on to that kind's animal
// screen after a loading wait, or go back to the environment screen. The chosen kind lives in the
// saved flags "dino_Mode", "gorilla_Mode" and "snake_Mode", of which one is 1.
class selectionMode : public engine::Component {
 public:
  static constexpr float kLoadingWait = 8;  // seconds of game time behind the loading panel

  std::vector<engine::Ref<engine::GameObject>> dinoMode;     // shown together for the dinosaur screen
  std::vector<engine::Ref<engine::GameObject>> gorillaMode;  // the same for gorillas
  std::vector<engine::Ref<engine::GameObject>> snakeMode;    // the same for snakes
  engine::Ref<engine::GameObject> modeSelection;             // this kind panel
  engine::Ref<engine::GameObject> envSelection;              // the environment panel
  engine::Ref<engine::GameObject> loadingadpanal;            // shown during the wait
  engine::ClipRef buttonSound;                               // click, played through this object's audio source
  engine::Ref<engine::Text> coinsText;                       // the coin balance

  void onEnable() override;

  // Picking a kind records it; the screen itself does not change.
  void Dino_Selection_ZR();
  void Gorilla_Selection_ZR();
  void Snake_Selection_ZR();
  void nextButton();
  void backButton();
  /// Brings up the chosen kind's animal screen once the wait is over.
  void waitload();

 private:
  void writeModes(int dino, int gorilla, int snake);
  void playClick();
};
