/*
 * Simulates an ad network inside the game: timers answer loads, and a shown ad is a panel built
 * from canvas objects. Each NetworkAd is a handle on a shared State, which timers and button
 * listeners hold weakly and onScreen_ holds strongly while the panel is up. load leads to
 * answerLoad, show to present and buildPanel, and the close button, Escape and closeShowing all
 * end in closePanel. Disposing an ad stops its timers and events but leaves its panel. One ad at a
 * time is on screen, and the input cover that present sets lasts until closePanel.
 */
#include "platform/services/ad_network.h"

#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/device.h"
#include "platform/core/object.h"

namespace engine {

// An ad moves through the phases in this order, except that a failed load goes back to Idle and a
// loaded ad may be loaded again. Shown is final: neither load nor show leaves it.
enum class AdPhase { Idle, Loading, Loaded, Showing, Shown };

struct NetworkAd::State {
  // Becomes null when the network is destroyed before the ad, so test it before each use.
  AdNetwork* network = nullptr;
  std::string placement;
  bool rewarded = false;
  AdPhase phase = AdPhase::Idle;
  bool disposed = false;
  bool owned = false;  // registered with an object, which must still exist for events
  Ref<GameObject> owner;
  // Zero in either timer field means that no timer is waiting; a timer that fires must clear its
  // field.
  TimerId pendingLoad = 0;
  TimerId pendingWatch = 0;  // a rewarded video counting as watched
  double shownAt = 0;        // unscaled seconds
  double watchSeconds = 0;
  Ref<GameObject> panel;
  Ref<Text> countdown;
  std::function<void()> loaded, impression, clicked, closed, validated, completed;
  std::function<void(const std::string&)> failed;

  // The owned flag tells an ad that never had an owner, which keeps its events, from one whose
  // owner has been destroyed, which loses them.
  bool listening() const { return !disposed && network && (!owned || owner); }
};

namespace {

using StatePtr = std::shared_ptr<NetworkAd::State>;

constexpr Color kBackdrop{0.04f, 0.04f, 0.06f, 0.88f};
constexpr Color kFrame{0.93f, 0.93f, 0.9f, 1};
constexpr Color kMark{0.85f, 0.1f, 0.1f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kCloseColor{0.25f, 0.25f, 0.28f, 1};

// Raises an event now if the ad still listens; the callback is copied first, since it may
// dispose or replace the very ad that raises it.
void raise(const StatePtr& ad, std::function<void()> NetworkAd::State::*event) {
  if (!ad->listening() || !(ad.get()->*event)) return;
  std::function<void()> callback = ad.get()->*event;
  callback();
}

// Raises an event at the next servicing point of the frame.
void raiseSoon(const StatePtr& ad, std::function<void()> NetworkAd::State::*event) {
  if (!ad->network) return;
  // A weak pointer lets the ad be destroyed before the event is due, and the event is then
  // dropped. raise checks again at delivery, so disposing the ad in between silences it too.
  std::weak_ptr<NetworkAd::State> weak = ad;
  ad->network->world().scheduler().afterUnscaled(0, [weak, event] {
    if (StatePtr a = weak.lock()) raise(a, event);
  });
}

GameObject& child(GameObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = parent.world().createObject(std::move(name), &parent);
  o.addComponent<RectTransform>().place(anchor, offset, size);
  return o;
}

Text& label(GameObject& parent, std::string name, std::string text, float size, Vec2 anchor, Vec2 offset,
            Vec2 box, Color color) {
  Text& t = child(parent, std::move(name), anchor, offset, box).addComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  return t;
}

Button& button(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 offset, Vec2 size,
               Color color) {
  GameObject& o = child(parent, std::move(name), anchor, offset, size);
  o.addComponent<Image>().color = color;
  Button& b = o.addComponent<Button>();
  GameObject& caption = o.world().createObject("Text", &o);
  caption.addComponent<RectTransform>().stretch();
  Text& t = caption.addComponent<Text>();
  t.text = std::move(text);
  t.fontSize = 30;
  t.bold = true;
  return b;
}

std::string countdownText(double left) {
  // Rounds up, so 0.3 seconds left still reads 1 s and the earned text appears only when nothing
  // is left. Negative values, possible when a frame runs past the end, count as 0.
  int seconds = static_cast<int>(std::ceil(std::max(left, 0.0)));
  return seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
}

}  // namespace

NetworkAd::NetworkAd(AdNetwork& network, std::string placement, bool rewarded)
    : state_(std::make_shared<State>()) {
  state_->network = &network;
  state_->placement = std::move(placement);
  state_->rewarded = rewarded;
  // The network keeps only a weak pointer, so tracking does not prolong the ad's life.
  network.track(state_);
}

NetworkAd::~NetworkAd() { dispose(); }

const std::string& NetworkAd::placement() const { return state_->placement; }

void NetworkAd::registerWith(GameObject& owner) {
  state_->owned = true;
  state_->owner = &owner;
}

void NetworkAd::onLoaded(std::function<void()> callback) { state_->loaded = std::move(callback); }
void NetworkAd::onFailed(std::function<void(const std::string&)> callback) { state_->failed = std::move(callback); }
void NetworkAd::onImpression(std::function<void()> callback) { state_->impression = std::move(callback); }
void NetworkAd::onClicked(std::function<void()> callback) { state_->clicked = std::move(callback); }
void NetworkAd::onClosed(std::function<void()> callback) { state_->closed = std::move(callback); }
void RewardedVideoAd::onRewardValidated(std::function<void()> callback) { state_->validated = std::move(callback); }
void RewardedVideoAd::onCompleted(std::function<void()> callback) { state_->completed = std::move(callback); }

void NetworkAd::load() {
  if (state_->disposed || !state_->network) return;
  if (state_->phase == AdPhase::Showing || state_->phase == AdPhase::Shown) return;  // an ad shows once
  // A load asked for while another is pending replaces it and waits the full latency again.
  state_->network->answerLoad(state_);
}

bool NetworkAd::show() {
  if (state_->disposed || !state_->network || state_->phase != AdPhase::Loaded) return false;
  return state_->network->present(state_);
}

void NetworkAd::dispose() {
  if (state_->disposed) return;
  // Cancels the timers while the network still exists; after the network is gone there is only the
  // flag to set. The early return above makes repeated calls harmless, the destructor's included.
  if (state_->network) state_->network->withdraw(*state_);
  state_->disposed = true;
}

bool NetworkAd::isLoaded() const { return !state_->disposed && state_->phase == AdPhase::Loaded; }
bool NetworkAd::isDisposed() const { return state_->disposed; }

AdNetwork::AdNetwork(World& world, AdSettings settings) : world_(world), settings_(std::move(settings)) {}

AdNetwork::~AdNetwork() {
  // Ads belong to their makers and may outlive the network. With a null pointer their load, show
  // and dispose no longer reach it, and no events are raised.
  for (auto& weak : ads_)
    if (StatePtr ad = weak.lock()) ad->network = nullptr;
}

void AdNetwork::track(const StatePtr& ad) {
  // Clears out ads that no longer exist, so the list does not grow with each reload.
  std::erase_if(ads_, [](const std::weak_ptr<NetworkAd::State>& w) { return w.expired(); });
  ads_.push_back(ad);
}

void AdNetwork::update(World& world) {
  // Escape closes the advertisement, as a phone's back button does; the game beneath sees none
  // of it, since the advertisement covers its input.
  if (showing() && world.input().coverKeyDown("Escape")) closeShowing();
  StatePtr ad = onScreen_;
  // pendingWatch is zero for an interstitial and once the video counts as watched, so the earned
  // text is not overwritten.
  if (!ad || ad->phase != AdPhase::Showing || !ad->pendingWatch) return;
  // For a 15 second video shown at 100, time 103.5 leaves 15 - 3.5 = 11.5 seconds, shown as 12 s.
  if (Text* t = ad->countdown.get())
    t->text = countdownText(ad->watchSeconds - (world.time().unscaledTime() - ad->shownAt));
}

bool AdNetwork::showing() const { return onScreen_ && onScreen_->phase == AdPhase::Showing; }

void AdNetwork::answerLoad(const StatePtr& ad) {
  // Keeps one ad from getting two answers.
  if (ad->pendingLoad) world_.scheduler().cancelUnscaled(ad->pendingLoad);
  ad->phase = AdPhase::Loading;
  PlacementBehaviour behaviour = settings_.behaviour(ad->placement);
  std::weak_ptr<NetworkAd::State> weak = ad;
  // The behaviour is copied into the callback, so the answer uses the settings as they were when
  // the load was asked for.
  ad->pendingLoad = world_.scheduler().afterUnscaled(behaviour.latency, [this, weak, behaviour] {
    StatePtr a = weak.lock();
    if (!a || a->disposed) return;
    a->pendingLoad = 0;
    std::string error;
    auto* device = world_.system<Device>();
    // Reachability is tested when the answer falls due, not when the load was asked for, and being
    // offline overrides a configured fill. A world without a Device counts as online.
    if (device && !device->networkReachable()) error = "Network unreachable";
    else if (!behaviour.fills) error = behaviour.error;
    if (error.empty()) {
      a->phase = AdPhase::Loaded;
      // Fixed at the fill, so the timer and the countdown in the panel work from the same length.
      a->watchSeconds = behaviour.watchSeconds;
      world_.log().write("ads", "sample network filled " + a->placement);
      raise(a, &NetworkAd::State::loaded);
      return;
    }
    // Idle lets the same ad be loaded again after a failure.
    a->phase = AdPhase::Idle;
    world_.log().write("ads", "sample network failed " + a->placement + ": " + error);
    if (a->listening() && a->failed) {
      // Copied for the same reason as in raise, which cannot be used here because this event
      // carries the error text.
      auto callback = a->failed;
      callback(error);
    }
  });
}

bool AdNetwork::present(const StatePtr& ad) {
  // A refused ad stays Loaded and can be shown once the other has closed.
  if (showing()) return false;  // one full-screen ad at a time
  ad->phase = AdPhase::Showing;
  ad->shownAt = world_.time().unscaledTime();
  // This strong pointer keeps the state alive even if the game destroys its ad while the panel is
  // up, so the close button still works.
  onScreen_ = ad;
  world_.input().setCovered(true);
  buildPanel(ad);
  world_.log().write("ads", "sample advertisement shown for " + ad->placement);
  // Delivered later, so the impression callback does not run inside the caller's show.
  raiseSoon(ad, &NetworkAd::State::impression);
  if (ad->rewarded) {
    std::weak_ptr<NetworkAd::State> weak = ad;
    // Runs on unscaled time like the countdown, so a paused game does not delay the reward.
    // Closing the panel first cancels this timer, and then neither reward event is raised.
    ad->pendingWatch = world_.scheduler().afterUnscaled(ad->watchSeconds, [this, weak] {
      StatePtr a = weak.lock();
      if (!a || a->disposed || a->phase != AdPhase::Showing) return;
      // Cleared before the events, which stops the countdown in update and leaves closePanel
      // nothing to cancel.
      a->pendingWatch = 0;
      if (Text* t = a->countdown.get()) t->text = countdownText(0);
      PlacementBehaviour behaviour = settings_.behaviour(a->placement);
      // Validation comes before completion; a listener that disposes the ad on the first event
      // does not get the second.
      if (behaviour.validates) raise(a, &NetworkAd::State::validated);
      if (behaviour.completes && !a->disposed) raise(a, &NetworkAd::State::completed);
    });
  }
  return true;
}

void AdNetwork::withdraw(NetworkAd::State& ad) {
  if (ad.pendingLoad) world_.scheduler().cancelUnscaled(ad.pendingLoad);
  if (ad.pendingWatch) world_.scheduler().cancelUnscaled(ad.pendingWatch);
  // Zeroing the watch timer also stops the countdown text of a panel that stays up.
  ad.pendingLoad = ad.pendingWatch = 0;
  // A panel on screen stays for the player to close; the ad raises nothing more.
}

void AdNetwork::buildPanel(const StatePtr& ad) {
  GameObject& root = world_.createObject("SampleAd");
  // The panel must survive a scene change: the input cover is lifted only in closePanel, which the
  // player reaches through this panel or Escape.
  root.dontDestroyOnLoad();
  root.addComponent<Canvas>().sortOrder = kSortOrder;
  GameObject& backdrop = world_.createObject("Backdrop", &root);
  backdrop.addComponent<RectTransform>().stretch();
  backdrop.addComponent<Image>().color = kBackdrop;  // takes the pointer: nothing beneath is hit

  GameObject& frame = child(backdrop, "Frame", {0.5f, 0.5f}, {0, -20}, {1000, 520});
  frame.addComponent<Image>().color = kFrame;
  Text& mark = label(frame, "Mark", "SAMPLE ADVERTISEMENT", 54, {0.5f, 1}, {0, -30}, {900, 70}, kMark);
  mark.bold = true;
  label(frame, "Body",
        "A stand-in for an ad. Nothing was downloaded and no network was contacted: "
        "this game's ad network is a local simulation.",
        28, {0.5f, 0.5f}, {0, 50}, {860, 130}, kInk);
  label(frame, "Placement", (ad->rewarded ? "Rewarded video, placement " : "Interstitial, placement ") + ad->placement,
        22, {0.5f, 0.5f}, {0, -40}, {860, 34}, kInk);
  Button& tap = button(frame, "Ad", "LEARN MORE", {0.5f, 0}, {0, 120}, {360, 80}, {0.2f, 0.45f, 0.85f, 1});
  std::weak_ptr<NetworkAd::State> weak = ad;
  tap.addListener([weak] {
    // A tap only raises the event; the panel stays open and the countdown goes on.
    if (StatePtr a = weak.lock(); a && a->phase == AdPhase::Showing) raiseSoon(a, &NetworkAd::State::clicked);
  });
  Button& close = button(backdrop, "Close", "CLOSE", {1, 1}, {-24, -20}, {170, 64}, kCloseColor);
  close.addListener([this, weak] {
    // The phase check makes a second press on the button do nothing after the ad has closed.
    if (StatePtr a = weak.lock(); a && a->phase == AdPhase::Showing) closePanel(*a);
  });
  if (ad->rewarded)
    ad->countdown = &label(frame, "Countdown", countdownText(ad->watchSeconds), 30, {0.5f, 0}, {0, 40}, {600, 40}, kInk);
  ad->panel = &root;
}

void AdNetwork::closePanel(NetworkAd::State& ad) {
  ad.phase = AdPhase::Shown;
  // A video closed before its end never counts as watched.
  if (ad.pendingWatch) world_.scheduler().cancelUnscaled(ad.pendingWatch);
  ad.pendingWatch = 0;
  if (GameObject* panel = ad.panel.get()) world_.destroy(*panel);
  ad.panel = nullptr;
  // The mediation measures its gap between ads from this time.
  lastClosedAt_ = world_.time().unscaledTime();
  world_.log().write("ads", "sample advertisement closed");
  // onScreen_ may be the last owner of the state that ad refers to, so taking it over here keeps
  // that reference valid to the end of the function.
  StatePtr shown = std::move(onScreen_);
  onScreen_.reset();
  world_.input().setCovered(false);
  // Raised at a later servicing point, when onScreen_ is empty and input is uncovered, so a
  // listener may load or show another ad at once.
  if (shown.get() == &ad) raiseSoon(shown, &NetworkAd::State::closed);
}

bool AdNetwork::closeShowing() {
  if (!showing()) return false;
  closePanel(*onScreen_);
  return true;
}

bool AdNetwork::clickShowing() {
  // A local copy keeps the state alive through the call.
  StatePtr ad = onScreen_;
  if (!ad || ad->phase != AdPhase::Showing) return false;
  raiseSoon(ad, &NetworkAd::State::clicked);
  return true;
}

}  // namespace engine
