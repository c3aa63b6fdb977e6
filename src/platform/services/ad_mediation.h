#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/ad_order.h"
#include "platform/services/ad_settings.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

// The advertising mediation: decides when a full-screen ad is due, asks the networks one after
// the other until one can show, and announces a finished rewarded video to its subscribers.
namespace engine {

/// What the mediation needs of one network.
struct AdNetworkHooks {
  std::function<bool()> interstitialReady;
  std::function<void()> showInterstitial;
  std::function<void()> loadInterstitial;
  std::function<bool()> rewardedVideoReady;
  std::function<void()> showRewardedVideo;
  std::function<void()> loadRewardedVideo;
};

/// The mediation facility. Without a network (no settings, or unreadable ones) it shows nothing.
class AdMediation : public System {
 public:
  using SubscriptionId = uint64_t;
  static constexpr double kResultPanelSettle = 1;  // unscaled seconds a success or failure panel shows ad-free

  AdMediation(World& world, AdNetwork* network);
  ~AdMediation() override;

  bool enabled() const { return network_ != nullptr; }
  AdNetwork* network() const { return network_; }
  /// The settings in use; null when ads are off.
  const AdSettings* settings() const { return network_ ? &network_->settings() : nullptr; }
  /// The network the game's own handler serves; null when ads are off.
  const AdNetworkSettings* handlerNetwork() const;
  /// The configured order, one entry per network name of each list.
  const std::vector<AdOrderData>& order() const { return order_; }

  /// A network joins the order under its configured name (the game's handler does so when it
  /// wakes); the mediation serves the other configured networks itself.
  void registerNetwork(std::string name, AdNetworkHooks hooks);
  void unregisterNetwork(std::string_view name);

  /// Asks each network of the interstitial order in turn: a network with an ad loaded shows it,
  /// one without starts a load for the next time. False when none showed, or none was due.
  /// Over an ad on screen nothing shows, and the networks with nothing loaded start their loads.
  bool showInterstitial();
  /// The same for rewarded videos, which the player asks for: no gap applies.
  bool showRewardedVideo();
  /// Unscaled seconds left before another full-screen ad may show; 0 when one may now.
  double secondsUntilDue() const;

  /// A game panel was shown or hidden: a panel that is due an ad gets one (a success or failure
  /// panel only after its first second), unless the panel hid again before.
  void panelShown(AdPanel panel);
  void panelHidden(AdPanel panel);
  /// Holds every full-screen ad while any reason is held (play, a typed mission).
  void hold(std::string_view reason, bool held);
  bool held() const { return !holds_.empty(); }

  /// Subscribes to the next finished rewarded video; the subscription ends with that announcement.
  SubscriptionId subscribeReward(std::function<void()> callback);
  bool unsubscribeReward(SubscriptionId id);
  /// The reward operation: a rewarded video was watched. Each subscriber hears it once.
  void reward();

 private:
  struct StandInClient;
  bool due(std::string_view what);
  void loadMissingInterstitials();
  const AdNetworkHooks* hooks(std::string_view name) const;

  World& world_;
  AdNetwork* network_;
  std::vector<AdOrderData> order_;
  std::map<std::string, AdNetworkHooks, std::less<>> networks_;
  std::vector<std::unique_ptr<StandInClient>> clients_;  // the networks the mediation serves
  std::map<AdPanel, TimerId> pending_;                    // panel requests waiting to fire
  std::vector<std::string> holds_;
  std::vector<std::pair<SubscriptionId, std::function<void()>>> subscribers_;
  SubscriptionId nextSubscription_ = 1;
  double lastShownAt_ = -1;  // unscaled seconds; negative before the first full-screen ad
};

/// Put on a game panel: tells the mediation each time the panel shows and hides.
class AdPanelTrigger : public Component {
 public:
  std::string panel;  // "LevelSelection", "Success", "Failure", "Pause" or "Exit"

  void onEnable() override;
  void onDisable() override;

 private:
  bool announced_ = false;
  AdPanel shown_ = AdPanel::LevelSelection;  // the panel announced, hidden as announced
};

/// Put on something that must never be covered by a full-screen ad (the typed mission, the
/// controls of play): holds the ads while it is shown.
class AdHold : public Component {
 public:
  std::string reason = "hold";

  void onEnable() override;
  void onDisable() override;

 private:
  std::string held_;  // the reason given to the mediation, released as given
};

}  // namespace engine
