#pragma once

#include <memory>
#include <string>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/scenes.h"

// The reusable loading screen: shows an overlay, loads a scene asynchronously behind a progress
// bar, and can type a line of text character by character.
class Load_Scene : public engine::Component {
 public:
  engine::Ref<engine::GameObject> load;     // the loading overlay, shown when a load starts
  engine::Ref<engine::Image> filling;       // progress bar
  std::shared_ptr<engine::AsyncLoad> asyn;  // the load in progress
  engine::Ref<engine::Text> dailog;         // text into which `sentences` is typed
  std::string sentences;                    // text to type
  float TypingSpeed = 0.05f;                // seconds after each typed character

  void start() override;

  /// Starts loading the scene with build index `sceneIndex` behind the overlay.
  void load_screen(int sceneIndex);
  /// Types `sentences` into `dailog`.
  void Chating();

 private:
  engine::Routine loading(int sceneIndex);
  engine::Routine typing();
};
