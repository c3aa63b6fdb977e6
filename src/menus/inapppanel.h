#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

// The privacy-policy notice of the main menu: shown until the player accepts it, and closable
// only after it has been on screen for a while.
class inapppanel : public engine::Component {
 public:
  static constexpr float kCloseAfterSeconds = 6;  // game seconds before the close control shows

  engine::Ref<engine::GameObject> Menu;        // the menu panel (left alone)
  engine::Ref<engine::GameObject> Privacy;     // the notice
  engine::Ref<engine::GameObject> Exitbutton;  // the notice's close control, hidden at first

  void start() override;
  void update() override;

  /// Shows the close control.
  void Exitbutton1();
  /// Accepts the notice: saved, and hidden for good.
  void WaitforLoad();
};
