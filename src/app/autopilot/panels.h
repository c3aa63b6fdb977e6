#pragma once

#include "platform/core/object.h"
#include "platform/core/world.h"

// The autopilot's finger on the screen: it presses the panels' buttons through the canvas hit
// test, as a player's touch lands.
namespace app::pilot {

/// Presses the button where it shows; false when it is hidden, disabled or covered.
bool pressButton(engine::World& world, engine::GameObject* control);
/// The control that pressButton pressed since the world's last frame, or null: what a watched
/// demo shows pressed.
engine::GameObject* lastPress(engine::World& world);

/// What the panels in front of play asked of the autopilot this frame.
enum class PanelState {
  Clear,    // none: play goes on
  Pressed,  // one was closed or answered
  Won,      // the completion panel shows
  Lost,     // the failure panel shows
};

/// Closes or answers whatever panel stands in front of play (the start, the statement, the
/// pause, an advertisement, the rating question) and reads the level's end from the panels.
PanelState drivePanels(engine::World& world);

}  // namespace app::pilot
