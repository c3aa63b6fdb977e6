#include "platform/services/ad_mediation.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/class_info.h"

namespace engine {

// A network that the mediation serves itself: one interstitial and one rewarded video, loaded
// when a request finds none, reloaded after each showing. A failed interstitial load moves on
// to the network's next placement for the next request.
struct AdMediation::StandInClient {
  AdMediation& mediation;
  AdNetworkSettings settings;
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedVideoAd> rewarded;
  size_t nextPlacement = 0;

  StandInClient(AdMediation& m, AdNetworkSettings s) : mediation(m), settings(std::move(s)) {}

  void loadInterstitial() {
    if (settings.interstitials.empty()) return;
    AdNetwork& network = *mediation.network_;
    // The index stays in range because the list is not empty here and the failure handler wraps
    // it. Assigning the pointer destroys the previous ad, which cancels a load it still had
    // pending.
    interstitial = std::make_unique<InterstitialAd>(network, settings.interstitials[nextPlacement]);
    interstitial->onFailed([this](const std::string&) {
      // With three placements, a failure at index 2 gives (2 + 1) % 3 = 0, back to the first. No
      // load starts here; the next request does that.
      nextPlacement = (nextPlacement + 1) % settings.interstitials.size();
    });
    // The handler destroys the very ad that raises the event, which works because the network
    // calls a copy of the callback. An ad replaced while on screen is disposed and raises no
    // closed event, so its replacement is not loaded a second time.
    interstitial->onClosed([this] { loadInterstitial(); });
    interstitial->load();
  }

  void loadRewardedVideo() {
    if (settings.rewardedVideo.empty()) return;
    rewarded = std::make_unique<RewardedVideoAd>(*mediation.network_, settings.rewardedVideo);
    // Completion comes while the panel is still up, so subscribers hear of the reward before the
    // player closes the ad.
    rewarded->onCompleted([this] { mediation.reward(); });
    rewarded->onClosed([this] { loadRewardedVideo(); });
    rewarded->load();
  }

  // The hooks capture this, so a client must keep its address; the unique_ptr in clients_ keeps it
  // fixed as the vector grows. The show hooks dereference their ad unchecked, so call them only
  // after the matching ready hook returned true.
  AdNetworkHooks hooks() {
    return {
        .interstitialReady = [this] { return interstitial && interstitial->isLoaded(); },
        .showInterstitial = [this] { interstitial->show(); },
        .loadInterstitial = [this] { loadInterstitial(); },
        .rewardedVideoReady = [this] { return rewarded && rewarded->isLoaded(); },
        .showRewardedVideo = [this] { rewarded->show(); },
        .loadRewardedVideo = [this] { loadRewardedVideo(); },
    };
  }
};

AdMediation::AdMediation(World& world, AdNetwork* network) : world_(world), network_(network) {
  if (!network_) return;
  const AdSettings& s = network_->settings();
  // An interstitial order of A, B gives the entries (0, A, 0) and (0, B, 1); the rewarded list
  // follows with 1 as its first number and positions from 0 again.
  for (size_t i = 0; i < s.interstitialOrder.size(); ++i)
    order_.emplace_back(0, s.interstitialOrder[i], static_cast<int>(i));
  for (size_t i = 0; i < s.rewardedOrder.size(); ++i) order_.emplace_back(1, s.rewardedOrder[i], static_cast<int>(i));
  for (const AdNetworkSettings& n : s.networks) {
    // The handler's network gets no client. Until hooks are registered under its name, requests
    // find none for it and go on to the next network.
    if (n.name == s.handlerNetwork) continue;
    clients_.push_back(std::make_unique<StandInClient>(*this, n));
    networks_[n.name] = clients_.back()->hooks();
  }
}

// Defined here because destroying clients_ needs the complete StandInClient, which the header only
// declares.
AdMediation::~AdMediation() = default;

const AdNetworkSettings* AdMediation::handlerNetwork() const {
  return network_ ? network_->settings().network(network_->settings().handlerNetwork) : nullptr;
}

void AdMediation::registerNetwork(std::string name, AdNetworkHooks hooks) { networks_[std::move(name)] = std::move(hooks); }

void AdMediation::unregisterNetwork(std::string_view name) {
  if (auto it = networks_.find(name); it != networks_.end()) networks_.erase(it);
}

const AdNetworkHooks* AdMediation::hooks(std::string_view name) const {
  auto it = networks_.find(name);
  return it == networks_.end() ? nullptr : &it->second;
}

double AdMediation::secondsUntilDue() const {
  if (!network_) return 0;
  // The gap runs from the later of the last showing and the last closing. With a gap of 60, an ad
  // shown at 100 and closed at 110 leaves 60 - (130 - 110) = 40 seconds at time 130. Both times
  // start at -1, so the first ad has no wait.
  double last = std::max(lastShownAt_, network_->lastClosedAt());
  if (last < 0) return 0;
  double left = network_->settings().fullScreenGapSeconds - (world_.time().unscaledTime() - last);
  return std::max(left, 0.0);
}

// Checks only what applies to both kinds of ad; the time gap is left to showInterstitial. A true
// answer also means network_ is not null, which the callers rely on.
bool AdMediation::due(std::string_view what) {
  if (!network_) return false;
  std::string kind(what);
  if (!holds_.empty()) {
    world_.log().write("ads", kind + " held: " + holds_.front());
    return false;
  }
  if (network_->showing()) {
    world_.log().write("ads", kind + " not shown: an ad is on screen");
    return false;
  }
  return true;
}

void AdMediation::loadMissingInterstitials() {
  for (const std::string& name : network_->settings().interstitialOrder)
    if (const AdNetworkHooks* h = hooks(name); h && !h->interstitialReady()) h->loadInterstitial();
}

bool AdMediation::showInterstitial() {
  if (!due("interstitial")) {
    // Over an ad on screen nothing shows, but a network with nothing loaded starts its load, as
    // any request that finds none does (the one on screen was shown, so it counts as none).
    if (network_ && holds_.empty() && network_->showing()) loadMissingInterstitials();
    return false;
  }
  // Comes before the networks are asked, so a request made too early starts no loads.
  if (double left = secondsUntilDue(); left > 0) {
    char line[96];
    std::snprintf(line, sizeof line, "interstitial not due for %.1f s", left);
    world_.log().write("ads", line);
    return false;
  }
  for (const std::string& name : network_->settings().interstitialOrder) {
    const AdNetworkHooks* h = hooks(name);
    if (!h) {
      world_.log().write("ads", "interstitial: network " + name + " is not there, asking the next");
      continue;
    }
    if (h->interstitialReady()) {
      h->showInterstitial();
      lastShownAt_ = world_.time().unscaledTime();
      world_.log().write("ads", "interstitial shown by " + name);
      return true;
    }
    // The walk goes on after starting a load, so one request can start loads at several networks
    // until one shows. Networks after the one that shows are not asked.
    h->loadInterstitial();
  }
  world_.log().write("ads", "interstitial: none loaded");
  return false;
}

bool AdMediation::showRewardedVideo() {
  if (!due("rewarded video")) return false;
  for (const std::string& name : network_->settings().rewardedOrder) {
    const AdNetworkHooks* h = hooks(name);
    if (!h) continue;
    if (h->rewardedVideoReady()) {
      h->showRewardedVideo();
      // No gap is checked for a rewarded video, yet it counts as a showing and so delays the next
      // interstitial.
      lastShownAt_ = world_.time().unscaledTime();
      world_.log().write("ads", "rewarded video shown by " + name);
      return true;
    }
    h->loadRewardedVideo();
  }
  world_.log().write("ads", "rewarded video: none loaded");
  return false;
}

void AdMediation::panelShown(AdPanel panel) {
  if (!network_ || !network_->settings().panelDue(panel)) return;
  // Drops a request still waiting for the same panel, so each panel has at most one timer in
  // pending_.
  panelHidden(panel);
  // On the next servicing point at the earliest, never inside the code that shows the panel;
  // a result panel shows its first second undisturbed.
  bool result = panel == AdPanel::Success || panel == AdPanel::Failure;
  pending_[panel] = world_.scheduler().afterUnscaled(result ? kResultPanelSettle : 0, [this, panel] {
    // The timer has fired, so its entry goes first; a later panelHidden then has no spent timer to
    // cancel.
    pending_.erase(panel);
    showInterstitial();
  });
}

void AdMediation::panelHidden(AdPanel panel) {
  auto it = pending_.find(panel);
  if (it == pending_.end()) return;
  world_.scheduler().cancelUnscaled(it->second);
  pending_.erase(it);
}

void AdMediation::hold(std::string_view reason, bool held) {
  if (held) {
    holds_.emplace_back(reason);
    return;
  }
  // Removes one entry only: a reason held twice needs two releases. Releasing a reason that is not
  // held does nothing.
  if (auto it = std::find(holds_.begin(), holds_.end(), reason); it != holds_.end()) holds_.erase(it);
}

AdMediation::SubscriptionId AdMediation::subscribeReward(std::function<void()> callback) {
  subscribers_.emplace_back(nextSubscription_, std::move(callback));
  return nextSubscription_++;
}

bool AdMediation::unsubscribeReward(SubscriptionId id) {
  return std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; }) > 0;
}

void AdMediation::reward() {
  // Subscribers drop out as they hear it; one subscribing from its callback waits for the next.
  auto heard = std::move(subscribers_);
  subscribers_.clear();
  world_.log().write("ads", "reward announced to " + std::to_string(heard.size()) + " subscriber(s)");
  for (auto& [id, callback] : heard) callback();
}

namespace {

AdMediation* mediationOf(Component& c) { return c.world().system<AdMediation>(); }

}  // namespace

void AdPanelTrigger::onEnable() {
  announced_ = parseAdPanel(panel, shown_);
  if (!announced_) world().log().write("ads", "AdPanelTrigger on " + gameObject().path() + ": no panel called '" + panel + "'");
  if (AdMediation* m = mediationOf(*this); m && announced_) m->panelShown(shown_);
}

void AdPanelTrigger::onDisable() {
  // Uses the panel stored at enabling, so a change to the panel name meanwhile still withdraws the
  // right request.
  if (AdMediation* m = mediationOf(*this); m && announced_) m->panelHidden(shown_);
  announced_ = false;
}

void AdHold::onEnable() {
  // Kept apart from the editable field, because hold finds the entry to release by comparing the
  // text.
  held_ = reason;
  if (AdMediation* m = mediationOf(*this)) m->hold(held_, true);
}

void AdHold::onDisable() {
  if (AdMediation* m = mediationOf(*this)) m->hold(held_, false);
}

namespace {
const Registration<AdPanelTrigger> kTrigger([] {
  return ClassBuilder<AdPanelTrigger>("AdPanelTrigger").field("panel", &AdPanelTrigger::panel).build();
});
const Registration<AdHold> kHold([] { return ClassBuilder<AdHold>("AdHold").field("reason", &AdHold::reason).build(); });
}  // namespace

}  // namespace engine
