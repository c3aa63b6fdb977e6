#pragma once

#include <memory>

#include "platform/services/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/run_state.h"

namespace engine {
class AdMediation;
}

// The game's side of one advertising network: keeps one interstitial and one rewarded video
// loaded, shows them when the mediation asks, falls back through three interstitial placements
// when a load fails, and hands a watched rewarded video to the mediation's reward operation.
// It lives for the whole run.
class FBEventHandler : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<FBEventHandler> instance;  // the one handler; null once destroyed
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};

  std::unique_ptr<engine::InterstitialAd> interstitialAd;    // loading, loaded or showing; or none
  std::unique_ptr<engine::RewardedVideoAd> rewardedVideoAd;  // loading, loaded or showing; or none
  bool is_Available_Interest = false;    // an interstitial is loaded and not yet shown
  bool is_Available_RewardVideo = false;  // a rewarded video is loaded (until it closes)
  bool firstIDcheck = false;   // the first interstitial placement failed since the last load
  bool secondIDcheck = false;  // the second one failed too

  FBEventHandler() = default;
  FBEventHandler(const FBEventHandler&) = delete;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRewardedVideo();
  void ShowRewardedVideo();

 private:
  engine::AdMediation* mediation() const;
  void firstRun();
  void interstitialFailed(const std::string& error);
  void rewardHandOff();
};
