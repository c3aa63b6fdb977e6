/*
 * Counts a delay by growing a bar's fill each frame and deactivates the object when it is full;
 * enabling the object empties the bar for the next run.
 */
#include "menus/panelDelay.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void panelDelay::onEnable() {
  check = false;
  if (auto* bar = Bar.get()) bar->setFillAmount(0);
}

void panelDelay::update() {
  engine::Image* bar = Bar.get();
  if (!bar) return;
  if (!check && bar->fillAmount() < 1) {
    // No delay at all fills at once, even while the game stands still.
    float step = TimeDelay > 0 ? world().time().deltaTime() / TimeDelay : 1.0f;
    // With a TimeDelay of 2, a 0.5 second frame adds 0.25, so four such frames fill it.
    bar->setFillAmount(bar->fillAmount() + step);
  }
  if (bar->fillAmount() >= 1) {
    gameObject().setActive(false);
    check = true;
  }
}

namespace {
const engine::Registration<panelDelay> kRegistration([] {
  return engine::ClassBuilder<panelDelay>("panelDelay")
      .field("Bar", &panelDelay::Bar)
      .field("TimeDelay", &panelDelay::TimeDelay)
      .field("check", &panelDelay::check)
      .build();
});
}  // namespace
