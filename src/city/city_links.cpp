/*
 * Gives the city's components one way to reach the score, the pop-ups, the sounds and the HUD. The
 * controllers are looked up at each call and a missing one is skipped, so callers need no null
 * tests and no start order.
 */
#include "city/city_links.h"

#include "city/FloatingPoint.h"
#include "state/Globalscript.h"

namespace city {

void showPopup(float score) {
  if (FloatingPoint* popups = FloatingPoint::instance.get()) popups->showFloatingText(score);
}

void payScore(float score, bool gated, state::Earning source) {
  // Returns before anything is added, so the running score, the earnings entry and the pop-up stay
  // in step.
  if (gated && !Globalscript::checkMovement) return;
  Globalscript::Score += score;
  state::earn(source, score);
  showPopup(score);
}

void playSound(void (AudioHandler::*sound)()) {
  if (AudioHandler::instance) (AudioHandler::instance->*sound)();
}

engine::Rigidbody* ownBody(const engine::Component& c) { return c.gameObject().getComponent<engine::Rigidbody>(); }

namespace dialogue {

bool exists() { return Game_Dailogue::instance.get() != nullptr; }

void setText(engine::Ref<engine::Text> Game_Dailogue::*field, const std::string& text) {
  Game_Dailogue* d = Game_Dailogue::instance.get();
  // Either the controller or the label it refers to may be missing; both cases end in null here.
  if (engine::Text* label = d ? (d->*field).get() : nullptr) label->text = text;
}

void call(void (Game_Dailogue::*operation)()) {
  if (Game_Dailogue* d = Game_Dailogue::instance.get()) (d->*operation)();
}

void raiseBar(float amount) {
  Game_Dailogue* d = Game_Dailogue::instance.get();
  if (engine::Image* bar = d ? d->HealthBar.get() : nullptr) bar->setFillAmount(bar->fillAmount() + amount);
}

}  // namespace dialogue

}  // namespace city
