#include "city/city_links.h"

#include "city/FloatingPoint.h"
#include "level/Game_Dailogue.h"
#include "platform/canvas.h"
#include "platform/class_info.h"
#include "state/Globalscript.h"

namespace city {

void showPopup(float score) {
  if (FloatingPoint* popups = FloatingPoint::instance.get()) popups->showFloatingText(score);
}

void payScore(float score, bool gated) {
  if (gated && !Globalscript::checkMovement) return;
  Globalscript::Score += score;
  showPopup(score);
}

void playSound(void (AudioHandler::*sound)()) {
  if (AudioHandler::instance) (AudioHandler::instance->*sound)();
}

engine::Rigidbody* ownBody(const engine::Component& c) { return c.gameObject().getComponent<engine::Rigidbody>(); }

namespace dialogue {

namespace {
const engine::ClassInfo* table() {
  Game_Dailogue* d = Game_Dailogue::instance.get();
  return d ? engine::ClassRegistry::get().of(*d) : nullptr;
}
}  // namespace

bool exists() { return Game_Dailogue::instance.get() != nullptr; }

void setText(std::string_view field, const std::string& text) {
  const engine::ClassInfo* info = table();
  const engine::FieldInfo* f = info ? info->field(field) : nullptr;
  if (!f) return;
  engine::Value v = f->get(*Game_Dailogue::instance.get());
  engine::Component* const* c = std::get_if<engine::Component*>(&v);
  if (auto* label = c ? dynamic_cast<engine::Text*>(*c) : nullptr) label->text = text;
}

void call(std::string_view operation) {
  const engine::ClassInfo* info = table();
  if (const engine::OperationInfo* op = info ? info->operation(operation) : nullptr)
    op->call(*Game_Dailogue::instance.get(), engine::Value{});
}

void raiseBar(float amount) {
  Game_Dailogue* d = Game_Dailogue::instance.get();
  if (engine::Image* bar = d ? d->HealthBar.get() : nullptr) bar->setFillAmount(bar->fillAmount() + amount);
}

}  // namespace dialogue

}  // namespace city
