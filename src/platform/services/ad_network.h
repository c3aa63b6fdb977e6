#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_settings.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

// The advertising network, as a local stand-in. Nothing here reaches a network: a load is
// answered after the placement's simulated latency with the fill or failure that the settings
// give it, and showing an ad puts a full-screen panel over the game, marked as a sample
// advertisement, that the player closes. Every event is delivered on the main thread, at the
// servicing point of a frame, on unscaled time, so it arrives even while the game is paused.
// While the panel shows, the game gets no input: the panel's own controls and Escape close it.
namespace engine {

class AdNetwork;

/// One ad of the network: made for a placement, loaded, shown once, disposed. The events set
/// here are raised only while the ad is not disposed.
class NetworkAd {
 public:
  virtual ~NetworkAd();
  NetworkAd(const NetworkAd&) = delete;
  NetworkAd& operator=(const NetworkAd&) = delete;

  const std::string& placement() const;
  /// Ties the ad to a scene object: its events stop once that object is destroyed.
  void registerWith(GameObject& owner);

  void onLoaded(std::function<void()> callback);
  void onFailed(std::function<void(const std::string& error)> callback);
  void onImpression(std::function<void()> callback);
  void onClicked(std::function<void()> callback);
  void onClosed(std::function<void()> callback);

  /// Asks the network for an ad; loaded or failed follows after the latency.
  void load();
  /// Shows a loaded ad; false (and nothing shown) when it is not loaded or was shown already.
  bool show();
  /// Drops the ad: no further event. Its panel, if it shows, stays until the player closes it.
  void dispose();
  bool isLoaded() const;
  bool isDisposed() const;

  struct State;

 protected:
  NetworkAd(AdNetwork& network, std::string placement, bool rewarded);
  std::shared_ptr<State> state_;
};

class InterstitialAd final : public NetworkAd {
 public:
  InterstitialAd(AdNetwork& network, std::string placement) : NetworkAd(network, std::move(placement), false) {}
};

class RewardedVideoAd final : public NetworkAd {
 public:
  RewardedVideoAd(AdNetwork& network, std::string placement) : NetworkAd(network, std::move(placement), true) {}
  /// The network's server validated the reward of a watched video.
  void onRewardValidated(std::function<void()> callback);
  /// The video was watched to its end.
  void onCompleted(std::function<void()> callback);
};

/// The network facility: answers loads and shows the sample advertisement.
class AdNetwork : public System {
 public:
  static constexpr int kSortOrder = 1000;  // the sample advertisement draws over every canvas

  AdNetwork(World& world, AdSettings settings);
  ~AdNetwork() override;

  World& world() const { return world_; }
  const AdSettings& settings() const { return settings_; }
  /// Whether an ad's panel is on screen now.
  bool showing() const;
  /// Unscaled time at which the last ad panel closed; negative before the first.
  double lastClosedAt() const { return lastClosedAt_; }
  /// Closes the panel on screen as its close control does; false when none shows.
  bool closeShowing();
  /// Presses the advertisement itself, as a player's tap on it does.
  bool clickShowing();

  /// Counts down a rewarded video's panel; Escape closes the panel on screen.
  void update(World& world) override;

  // Used by NetworkAd.
  void track(const std::shared_ptr<NetworkAd::State>& ad);
  void answerLoad(const std::shared_ptr<NetworkAd::State>& ad);
  bool present(const std::shared_ptr<NetworkAd::State>& ad);
  void withdraw(NetworkAd::State& ad);

 private:
  void buildPanel(const std::shared_ptr<NetworkAd::State>& ad);
  void closePanel(NetworkAd::State& ad);

  World& world_;
  AdSettings settings_;
  std::vector<std::weak_ptr<NetworkAd::State>> ads_;  // every ad made, to cut loose when we go
  std::shared_ptr<NetworkAd::State> onScreen_;        // the ad whose panel shows, kept while it does
  double lastClosedAt_ = -1;
};

}  // namespace engine
