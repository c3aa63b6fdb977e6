/*
 * Keeps no copy of the answer: show() reads it from the store each time the control is enabled and
 * after each switch, so the label follows the saved value.
 */
#include "ads/ConsentSetting.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void ConsentSetting::onEnable() { show(); }

void ConsentSetting::Toggle() {
  // A player who was never asked counts as not agreed here, so the first press saves agreed.
  bool agreed = world().store().getInt(keys::kAdsConsent) == keys::kConsentAgreed;
  world().store().setInt(keys::kAdsConsent, agreed ? keys::kConsentDeclined : keys::kConsentAgreed);
  show();
}

void ConsentSetting::show() {
  if (auto* t = label.get())
    t->text = world().store().getInt(keys::kAdsConsent) == keys::kConsentAgreed ? "SHARE DATA: YES" : "SHARE DATA: NO";
}

namespace {
const engine::Registration<ConsentSetting> kRegistration([] {
  return engine::ClassBuilder<ConsentSetting>("ConsentSetting")
      .field("label", &ConsentSetting::label)
      .op("Toggle", &ConsentSetting::Toggle)
      .build();
});
}  // namespace
