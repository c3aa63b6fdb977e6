/*
 * Turns key presses into clicks on the level's buttons. Each frame it looks up the panel on top
 * and presses that panel's main button, or the pause button when no panel is up.
 */
#include "level/PanelKeys.h"

#include "platform/services/ad_network.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {
bool usable(const engine::Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }
}  // namespace

const PanelKeys::Panel* PanelKeys::topPanel() const {
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if (it->panel && it->panel->activeInHierarchy()) return &*it;
  return nullptr;
}

void PanelKeys::update() {
  // A full-screen ad takes the keys while it shows: nothing beneath it is pressed.
  if (auto* ads = world().system<engine::AdNetwork>(); ads && ads->showing()) return;
  engine::Input& input = world().input();
  const Panel* top = topPanel();
  if (input.keyDown("Escape")) {
    if (!top && usable(pause.get())) pause->click();
    else if (top && top->escape && usable(top->main.get())) top->main->click();
  }
  // `top` was found before the Escape click, so a pause panel opened by it is not resumed by Enter
  // in the same frame. The button is tested again because that click may have hidden or disabled
  // it.
  if (!top || !usable(top->main.get())) return;
  if (input.keyDown("Return") || (top->space && input.keyDown("Space"))) top->main->click();
}

namespace {
const engine::Registration<PanelKeys> kRegistration([] {
  return engine::ClassBuilder<PanelKeys>("PanelKeys").field("pause", &PanelKeys::pause).build();
});
}  // namespace
