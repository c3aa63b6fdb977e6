#include "app/autopilot/panels.h"

#include <string_view>

#include "app/autopilot/perception.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/canvas/canvas_system.h"

namespace app::pilot {

namespace {

constexpr int kPointer = 1001;  // the finger it presses buttons with

/// The world's last press, kept in its run state.
struct LastPress {
  engine::Ref<engine::GameObject> control;
  int frame = -1;  // the world's frame count when it was pressed
};

LastPress& lastPressOf(engine::World& world) { return world.runState().get<LastPress>(); }

}  // namespace

engine::GameObject* lastPress(engine::World& world) {
  const LastPress& last = lastPressOf(world);
  return last.frame == world.time().frameCount() ? last.control.get() : nullptr;
}

bool pressButton(engine::World& world, engine::GameObject* control) {
  if (!control || !control->activeInHierarchy()) return false;
  auto* button = control->getComponent<engine::Button>();
  if (button && !button->interactable) return false;
  auto* canvas = world.system<engine::CanvasSystem>();
  if (!canvas) return false;
  // It plays by touch: the on-screen controls show for it.
  world.input().noteDevice(engine::InputDevice::Touch);
  for (const engine::CanvasElement& e : canvas->layout()) {
    if (e.object != control) continue;
    engine::Vec2 centre = e.toScreen.apply(e.rect.center());
    // A finger lands where the button shows; whatever covers it takes the touch instead.
    if (!isWithin(canvas->targetAt(centre), control)) return false;
    canvas->pointerDown(centre, kPointer);
    canvas->pointerUp(centre, kPointer);
    lastPressOf(world) = {control, world.time().frameCount()};
    return true;
  }
  return false;
}

PanelState drivePanels(engine::World& world) {
  if (shown(world, "Panels/CompletePanel")) return PanelState::Won;
  if (shown(world, "Panels/FailedPanel")) return PanelState::Lost;
  // A full-screen sample advertisement is closed by its close button, as a player closes it.
  if (shown(world, "SampleAd/Backdrop/Close")) {
    pressButton(world, world.find("SampleAd/Backdrop/Close"));
    return PanelState::Pressed;
  }
  // The mission panel covers the play button: its start comes first.
  if (shown(world, "Panels/StatementPanel")) {
    pressButton(world, world.find("Panels/StatementPanel/Box/Start"));
    return PanelState::Pressed;
  }
  if (shown(world, "Panels/PlayButton")) {
    pressButton(world, world.find("Panels/PlayButton"));
    return PanelState::Pressed;
  }
  if (shown(world, "Panels/PausePanel")) {
    if (engine::GameObject* panel = world.find("Panels/PausePanel")) pressButton(world, findNamed(*panel, "Resume"));
    return PanelState::Pressed;
  }
  // Any other panel in front of play (the rating question, an advertisement) is closed as a
  // player closes it: by its close, later or continue button.
  engine::GameObject* panels = world.find("Panels");
  if (!panels) return PanelState::Clear;
  for (engine::GameObject* panel : panels->children()) {
    if (!panel->activeInHierarchy()) continue;
    for (std::string_view name : {"Close", "Later", "Continue", "Skip"})
      if (engine::GameObject* close = findNamed(*panel, name); close && close->activeInHierarchy()) {
        pressButton(world, close);
        return PanelState::Pressed;
      }
  }
  return PanelState::Clear;
}

}  // namespace app::pilot
