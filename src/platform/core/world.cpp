#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <unordered_set>
#include <utility>

#include "platform/core/class_info.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

World::World(std::unique_ptr<KeyValueStore> store, SceneCatalogue catalogue, uint64_t seed)
    : store_(std::move(store)), random_(seed), catalogue_(std::move(catalogue)) {
  assert(store_);
  RunState::joined(runState_);
}

World::~World() {
  // The run ends as a scene load ends a scene: every component is disabled and destroyed while
  // the facilities still exist, so statics such as `instance` let go of what is gone.
  inFrame_ = false;
  makeCurrent();
  for (GameObject* root : roots_) markDestroyed(*root);
  flushDestroyed();
  // Whatever a last hook made is freed without hooks of its own.
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  for (auto& o : objects_)
    for (auto& c : o->components_) c->live_ = false;
  roots_.clear();
  objects_.clear();
  RunState::left(runState_);
}

void World::startPending() {
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (c->started_ || !c->live_) continue;  // re-queued when enabled again
    c->started_ = true;
    if (c->hooks_ & kHookStart) c->start();
  }
}

template <class Fn>
void World::runHook(HookList& list, Fn fn) {
  // Components attached during the pass join from the next frame.
  list.forEach(nextOrder_, [&fn](Component& c) {
    if (c.live_ && c.started_ && !c.destroyPending_) fn(c);
  });
}

void World::systemAdded(System& system) {
  std::string_view name = system.costName();
  if (name.empty()) {
    systemCost_.push_back(-1);
    return;
  }
  systemCost_.push_back(static_cast<int>(costs_.systems.size()));
  costs_.systems.push_back({std::string(name), {}});
}

void World::forSystems(const std::function<void(System&)>& fn) {
  // By index: a hook may add a facility.
  for (size_t i = 0; i < systems_.size(); ++i) {
    int cost = systemCost_[i];
    if (cost < 0) {
      fn(*systems_[i]);
      continue;
    }
    Clock::time_point t0 = Clock::now();
    fn(*systems_[i]);
    costs_.systems[cost].cost.last += secondsSince(t0, Clock::now());
  }
}

void World::frame(float dt) {
  makeCurrent();
  for (auto& c : costs_.phases) c.last = 0;
  for (auto& c : costs_.systems) c.cost.last = 0;
  Clock::time_point frameStart = Clock::now();
  Clock::time_point mark = frameStart;
  auto charge = [&](FrameCosts::Phase phase) {
    Clock::time_point now = Clock::now();
    costs_.phases[static_cast<int>(phase)].last += secondsSince(mark, now);
    mark = now;
  };

  auto closeCosts = [&] {
    for (auto& c : costs_.phases) c.total += c.last;
    for (auto& c : costs_.systems) c.cost.total += c.cost.last;
    costs_.frame.last = secondsSince(frameStart, mark);
    costs_.frame.total += costs_.frame.last;
    ++costs_.frames;
  };

  // A scene loaded in slices is finished first; until it is, the frame is held: no time passes
  // and nothing runs.
  if (settling_) {
    settleLoad();
    charge(FrameCosts::Phase::Load);
    if (settling_) return closeCosts();
  }

  inFrame_ = true;
  dt = std::max(dt, 0.0f);
  float gameDelta = std::min(dt, Time::kMaxFrameDelta) * time_.timeScale_;
  time_.unscaledDeltaTime_ = dt;
  time_.deltaTime_ = gameDelta;
  time_.unscaledTime_ += dt;
  time_.time_ += gameDelta;
  time_.frameCount_++;

  input_.beginFrame();
  charge(FrameCosts::Phase::Input);
  pollLoads();
  charge(FrameCosts::Phase::Load);
  if (settling_) {
    // The scene activated just now is finished over the next frames before it starts; what
    // its build destroyed goes now, as at the end of any frame.
    flushDestroyed();
    inFrame_ = false;
    return closeCosts();
  }
  forSystems([this](System& s) { s.beginFrame(*this); });
  charge(FrameCosts::Phase::Input);
  startPending();
  charge(FrameCosts::Phase::Start);

  time_.accumulator_ += gameDelta;
  int steps = 0;
  while (time_.accumulator_ >= Time::kFixedStep - 1e-7 && steps < Time::kMaxStepsPerFrame) {
    time_.accumulator_ -= Time::kFixedStep;
    time_.inFixedStep_ = true;
    runHook(fixedUpdates_, [](Component& c) { c.fixedUpdate(); });
    forSystems([this](System& s) { s.fixedStep(*this, Time::kFixedStep); });
    time_.inFixedStep_ = false;
    ++time_.fixedStepCount_;
    ++steps;
  }
  if (steps == Time::kMaxStepsPerFrame) time_.accumulator_ = std::min(time_.accumulator_, double(Time::kFixedStep));
  if (time_.accumulator_ < 0) time_.accumulator_ = 0;
  charge(FrameCosts::Phase::Physics);

  runHook(updates_, [](Component& c) { c.update(); });
  forSystems([this](System& s) { s.update(*this); });
  scheduler_.service();
  charge(FrameCosts::Phase::Logic);
  runHook(lateUpdates_, [](Component& c) { c.lateUpdate(); });
  forSystems([this](System& s) { s.lateUpdate(*this); });
  charge(FrameCosts::Phase::Late);
  flushDestroyed();
  inFrame_ = false;
  charge(FrameCosts::Phase::Destroy);

  // Scene changes happen between frames, so whoever asked finished its step on live objects.
  int next = std::exchange(pendingLoad_, -1);
  if (next >= 0) performLoad(next, nullptr);
  charge(FrameCosts::Phase::Load);
  closeCosts();
}

void World::settleLoad() {
  bool left = false;
  forSystems([&](System& s) { left = s.settle(*this, loadSlice_) || left; });
  settling_ = left;
}

}  // namespace engine
