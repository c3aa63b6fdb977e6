/*
 * Waits out the splash in update(), then reads the saved answer: one already given goes straight
 * to the next scene, otherwise the panel appears and the component waits for the Agree or Decline
 * operation. Both paths end in leave(), and asking_ and leaving_ keep update() from acting again.
 */
#include "ads/ConsentQuestion.h"

#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

void ConsentQuestion::start() {
  shownAt_ = world().time().unscaledTime();
  if (auto* q = question.get()) q->setActive(false);
}

void ConsentQuestion::update() {
  // Unscaled: a time scale left at 0 by an earlier run must not hold the splash.
  if (asking_ || leaving_ || world().time().unscaledTime() - shownAt_ < seconds) return;
  if (world().store().getInt(keys::kAdsConsent) != keys::kConsentNotAsked) return leave();
  asking_ = true;
  if (auto* q = question.get()) q->setActive(true);
}

void ConsentQuestion::Agree() { answer(keys::kConsentAgreed); }
void ConsentQuestion::Decline() { answer(keys::kConsentDeclined); }

void ConsentQuestion::answer(int value) {
  if (leaving_) return;  // a second press while the menu loads
  world().store().setInt(keys::kAdsConsent, value);
  leave();
}

void ConsentQuestion::leave() {
  // Set before the load is requested, so a further update() or button press can't request it a
  // second time.
  leaving_ = true;
  world().loadScene(nextScene);
}

void ConsentQuestion::PrivacyPolicy() {
  auto* device = world().system<engine::Device>();
  // Opening the policy is no answer: nothing is saved and the question stays up.
  if (device && device->networkReachable()) device->openLink(device->links().privacyPolicy);
}

namespace {
const engine::Registration<ConsentQuestion> kRegistration([] {
  return engine::ClassBuilder<ConsentQuestion>("ConsentQuestion")
      .field("seconds", &ConsentQuestion::seconds)
      .field("nextScene", &ConsentQuestion::nextScene)
      .field("question", &ConsentQuestion::question)
      .op("Agree", &ConsentQuestion::Agree)
      .op("Decline", &ConsentQuestion::Decline)
      .op("PrivacyPolicy", &ConsentQuestion::PrivacyPolicy)
      .build();
});
}  // namespace
