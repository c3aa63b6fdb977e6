/*
 * Registers a set of callbacks with the mediation in awake(), through which the mediation asks
 * whether an ad is ready, shows it or loads another. Each load replaces the ad object and wires
 * its events, and those events set the availability flags that the ready callbacks report. A
 * closed ad starts loading its successor, and onDestroy() disposes of both ads and withdraws the
 * registration.
 */
#include "ads/FBEventHandler.h"

#include <exception>

#include "platform/services/ad_mediation.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"

// Looked up afresh on each call and null when the world has no mediation, so callers test the
// result.
engine::AdMediation* FBEventHandler::mediation() const { return world().system<engine::AdMediation>(); }

void FBEventHandler::awake() {
  instance = this;
  gameObject().dontDestroyOnLoad();
  engine::AdMediation* m = mediation();
  // Without ad settings the handler still exists and is reachable through instance, but offers no
  // network.
  if (!m || !m->handlerNetwork()) return;
  // The callbacks hold this reference and test it before use, because the mediation may call them
  // after the handler is destroyed.
  engine::Ref<FBEventHandler> self(this);
  // The mediation reads the flags, then shows or loads; a gone handler reads as nothing loaded.
  m->registerNetwork(m->handlerNetwork()->name,
                     {
                         .interstitialReady = [self] { return self && self->is_Available_Interest; },
                         .showInterstitial = [self] { if (self) self->ShowInterstitial(); },
                         .loadInterstitial = [self] { if (self) self->LoadInterstitial(); },
                         .rewardedVideoReady = [self] { return self && self->is_Available_RewardVideo; },
                         .showRewardedVideo = [self] { if (self) self->ShowRewardedVideo(); },
                         .loadRewardedVideo = [self] { if (self) self->LoadRewardedVideo(); },
                     });
}

void FBEventHandler::start() {
  try {
    // An exception while the first interstitial is being set up ends in the log, so start() still
    // completes.
    firstRun();
  } catch (const std::exception& e) {
    debugLog(std::string("ex-") + e.what());
  }
}

void FBEventHandler::firstRun() {
  is_Available_Interest = false;
  is_Available_RewardVideo = false;
  // Elsewhere nothing loads until the mediation first asks.
  if (auto* device = world().system<engine::Device>(); device && device->isAndroid()) LoadInterstitial();
}

void FBEventHandler::LoadInterstitial() {
  if (interstitialAd) interstitialAd->dispose();
  interstitialAd.reset();
  engine::AdMediation* m = mediation();
  if (!m || !m->handlerNetwork()) return;  // no ad settings: the game plays without ads
  const auto& placements = m->handlerNetwork()->interstitials;
  // Picks the placement from the failures so far: none gives 0, the first failed gives 1, both
  // failed gives 2. The settings must therefore list at least three interstitials.
  size_t which = !firstIDcheck ? 0 : !secondIDcheck ? 1 : 2;
  interstitialAd = std::make_unique<engine::InterstitialAd>(*m->network(), placements.at(which));
  interstitialAd->registerWith(gameObject());
  interstitialAd->onLoaded([this] {
    debugLog("Interstitial ad fb loaded.");
    is_Available_Interest = true;
    // A success clears both failure marks, so the next load begins again with the first placement.
    firstIDcheck = false;
    secondIDcheck = false;
  });
  interstitialAd->onFailed([this](const std::string& error) { interstitialFailed(error); });
  interstitialAd->onImpression([this] { debugLog("Interstitial ad fb logged impression."); });
  interstitialAd->onClicked([this] { debugLog("Interstitial ad fb clicked."); });
  interstitialAd->onClosed([this] {
    debugLog("Interstitial ad did close.");
    if (interstitialAd) LoadInterstitial();
  });
  interstitialAd->load();
}

// Steps through the placements: the first failure retries with index 1, the second with index 2. A
// third finds both marks set and stops, and later loads keep using index 2 until one succeeds.
void FBEventHandler::interstitialFailed(const std::string& error) {
  debugLog("Interstitial ad fb failed to load with error: " + error);
  is_Available_Interest = false;
  if (!firstIDcheck) {
    firstIDcheck = true;
    LoadInterstitial();
  } else if (!secondIDcheck) {
    secondIDcheck = true;
    LoadInterstitial();
  }
}

void FBEventHandler::ShowInterstitial() {
  if (!is_Available_Interest) return;
  interstitialAd->show();
  // One loaded interstitial is shown once: further calls do nothing until another load succeeds.
  is_Available_Interest = false;
}

// There is a single rewarded placement, so a failure only clears the flag and the next attempt
// waits for another call.
void FBEventHandler::LoadRewardedVideo() {
  if (rewardedVideoAd) rewardedVideoAd->dispose();
  rewardedVideoAd.reset();
  engine::AdMediation* m = mediation();
  if (!m || !m->handlerNetwork()) return;
  rewardedVideoAd = std::make_unique<engine::RewardedVideoAd>(*m->network(), m->handlerNetwork()->rewardedVideo);
  rewardedVideoAd->registerWith(gameObject());
  rewardedVideoAd->onLoaded([this] {
    debugLog("RewardedVideo ad loaded.");
    is_Available_RewardVideo = true;
  });
  rewardedVideoAd->onFailed([this](const std::string& error) {
    debugLog("RewardedVideo ad failed to load with error: " + error);
    is_Available_RewardVideo = false;
  });
  rewardedVideoAd->onImpression([this] { debugLog("RewardedVideo ad logged impression."); });
  rewardedVideoAd->onClicked([this] { debugLog("RewardedVideo ad clicked."); });
  rewardedVideoAd->onRewardValidated([this] {
    debugLog("Rewarded video ad validated by server");
    rewardHandOff();
  });
  rewardedVideoAd->onCompleted([this] {
    debugLog("Rewarded video ad Completed by server");
    rewardHandOff();
  });
  rewardedVideoAd->onClosed([this] {
    debugLog("Rewarded video ad did close.");
    if (!rewardedVideoAd) return;
    // Cleared before the new load starts, so the mediation sees no rewarded video until onLoaded
    // reports the next one.
    is_Available_RewardVideo = false;
    LoadRewardedVideo();
  });
  rewardedVideoAd->load();
}

void FBEventHandler::ShowRewardedVideo() {
  if (is_Available_RewardVideo) rewardedVideoAd->show();
}

void FBEventHandler::rewardHandOff() {
  if (engine::AdMediation* m = mediation()) m->reward();
}

void FBEventHandler::onDestroy() {
  if (interstitialAd) interstitialAd->dispose();
  if (rewardedVideoAd) rewardedVideoAd->dispose();
  // The name must be the one awake() registered under. The mediation is tested first, as it may be
  // absent.
  if (engine::AdMediation* m = mediation(); m && m->handlerNetwork()) m->unregisterNetwork(m->handlerNetwork()->name);
  debugLog("InterstitialAdTest was destroyed!");
}

namespace {
const engine::Registration<FBEventHandler> kRegistration([] {
  return engine::ClassBuilder<FBEventHandler>("FBEventHandler")
      .field("is_Available_Interest", &FBEventHandler::is_Available_Interest)
      .field("is_Available_RewardVideo", &FBEventHandler::is_Available_RewardVideo)
      .field("firstIDcheck", &FBEventHandler::firstIDcheck)
      .field("secondIDcheck", &FBEventHandler::secondIDcheck)
      .op("LoadInterstitial", &FBEventHandler::LoadInterstitial)
      .op("ShowInterstitial", &FBEventHandler::ShowInterstitial)
      .op("LoadRewardedVideo", &FBEventHandler::LoadRewardedVideo)
      .op("ShowRewardedVideo", &FBEventHandler::ShowRewardedVideo)
      .build();
});
}  // namespace
