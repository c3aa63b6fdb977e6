#pragma once

#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

// The controls list of the settings panel: one row per entry of the bindings, showing its keys
// and gamepad controls. Choosing a row waits for the next key or gamepad control pressed, which
// then drives that entry (Escape gives up). Every change is saved at once; "reset to defaults"
// brings the whole list back.
class ControlsList : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> keyLabels;  // per entry: its keys
  std::vector<engine::Ref<engine::Text>> padLabels;  // per entry: its gamepad controls
  engine::Ref<engine::Text> hint;                    // says what the list is waiting for
  int choosing = -1;                                 // the entry waiting for a key; -1 for none

  /// Puts the saved bindings into effect; a saved code that is no key (or a key taken by an
  /// entry before it) leaves that entry at its default, with a log line. Called when the game starts.
  static void applySaved(engine::World& world);

  void onEnable() override;
  void update() override;

  /// Waits for the next key or gamepad control for entry `entry`.
  void Choose(int entry);
  void ResetToDefaults();

 private:
  void save();
  void refresh();
  int chosenFrame_ = -1;  // presses in the frame of the choice itself do not count
};
