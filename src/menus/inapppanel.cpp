/*
 * Keeps the privacy notice up until its saved key reads 1, and brings up the close control after a
 * delay. WaitforLoad writes that key and update checks it each frame, so a notice accepted in an
 * earlier run is hidden as well.
 */
#include "menus/inapppanel.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void inapppanel::start() {
  // The timer is set only if the notice is visible at start.
  if (auto* notice = Privacy.get(); notice && notice->activeInHierarchy()) invoke("Exitbutton1", kCloseAfterSeconds);
}

void inapppanel::update() {
  if (world().store().getInt(keys::kPrivacyPolicy) == 1)
    if (auto* notice = Privacy.get()) notice->setActive(false);
}

void inapppanel::Exitbutton1() {
  if (auto* close = Exitbutton.get()) close->setActive(true);
}

void inapppanel::WaitforLoad() {
  if (world().store().getInt(keys::kPrivacyPolicy) != 0) return;
  world().store().setInt(keys::kPrivacyPolicy, 1);
  if (auto* notice = Privacy.get()) notice->setActive(false);
}

namespace {
const engine::Registration<inapppanel> kRegistration([] {
  return engine::ClassBuilder<inapppanel>("inapppanel")
      .field("Menu", &inapppanel::Menu)
      .field("Privacy", &inapppanel::Privacy)
      .field("Exitbutton", &inapppanel::Exitbutton)
      .op("Exitbutton1", &inapppanel::Exitbutton1)
      .op("WaitforLoad", &inapppanel::WaitforLoad)
      .build();
});
}  // namespace
