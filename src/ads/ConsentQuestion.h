#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

// The start-up scene: the splash shows for a moment; then, if the player was never asked, the
// advertising-consent question with its privacy-policy link; then the main menu. The answer is
// saved under keys::kAdsConsent and asked only once.
class ConsentQuestion : public engine::Component {
 public:
  float seconds = 1.5f;  // unscaled seconds the splash shows first
  int nextScene = 1;     // build index loaded afterwards
  engine::Ref<engine::GameObject> question;  // the question panel, hidden until asked

  void start() override;
  void update() override;

  void Agree();
  void Decline();
  /// Opens the privacy-policy page when the device has a network.
  void PrivacyPolicy();

 private:
  void answer(int value);
  void leave();

  double shownAt_ = 0;
  bool asking_ = false;
  bool leaving_ = false;
};
