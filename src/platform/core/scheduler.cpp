/*
 * Keeps three waiting lists: named calls and coroutines on game time, and callbacks on unscaled
 * time. Requests mostly just append an entry or mark one, though start also runs a routine's first
 * stretch at once; service later fires what is due and sweeps out the marked entries. Code run
 * from here may call back into the scheduler and grow these lists, so the loops go by index, id or
 * copy, and cancelling sets a flag instead of erasing.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace engine {

// A coroutine handle does not free its frame by itself, so routines still waiting are destroyed
// here.
Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

// A negative delay counts as 0, and even then the call waits for a later service rather than
// running here. The order number settles ties between calls due at the same time.
void Scheduler::invoke(Component& owner, std::string_view operation, float delay, float repeatRate) {
  calls_.push_back({Ref<Component>(&owner), &owner, std::string(operation), time_.time() + std::max(delay, 0.0f),
                    repeatRate, nextOrder_++});
}

// An empty operation matches every call of the owner.
void Scheduler::cancelInvoke(const Component& owner, std::string_view operation) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner && (operation.empty() || c.operation == operation)) c.cancelled = true;
}

// A one-time call is marked before it fires, so it no longer counts while its own operation runs.
bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.ownerKey == &owner && c.owner && (operation.empty() || c.operation == operation);
  });
}

// Returns 0 when nothing was started. A routine that finishes in its first stretch still gets its
// id, but is never listed.
RoutineId Scheduler::start(Component& owner, Routine routine) {
  Running r{nextRoutine_++, Ref<Component>(&owner), &owner, routine.release(), 0, 0};
  if (!r.handle) return 0;
  if (!owner.gameObject().activeInHierarchy()) {
    // A hidden object cannot run routines.
    r.handle.destroy();
    return 0;
  }
  RoutineId id = r.id;
  if (!advance(r)) return id;
  routines_.push_back(r);
  return id;
}

bool Scheduler::advance(Running& r) {
  // Cleared first, so a wait left from the previous stretch cannot be read again by schedule.
  r.handle.promise().wait = Routine::Wait::None;
  r.handle.resume();
  if (r.handle.done() || r.stopped) {
    r.handle.destroy();
    // Emptied so that the sweep in service drops the entry without destroying the frame twice.
    r.handle = {};
    return false;
  }
  schedule(r);
  return true;
}

// Both limits must be reached before the routine resumes, and the one not asked for is set to the
// present. At time 2.0 in frame 100, a wait of 0.5 seconds gives 2.5 and frame 100; a next-frame
// wait gives 2.0 and frame 101.
void Scheduler::schedule(Running& r) {
  auto& p = r.handle.promise();
  r.resumeAt = time_.time() + (p.wait == Routine::Wait::Seconds ? p.seconds : 0);
  r.resumeFrame = time_.frameCount() + (p.wait == Routine::Wait::NextFrame ? 1 : 0);
}

void Scheduler::stop(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner) r.stopped = true;
}

void Scheduler::stopAllUnder(const GameObject& object) {
  for (const auto& c : object.components()) stopAll(*c);
  for (const GameObject* child : object.children()) stopAllUnder(*child);
}

size_t Scheduler::runningRoutines() const {
  return std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped && r.owner; });
}

// A call whose owner is gone is dropped silently, while an unknown operation name is logged.
void Scheduler::fire(Call& call) {
  Component* owner = call.owner.get();
  if (!owner) return;
  const ClassInfo* info = ClassRegistry::get().of(*owner);
  const OperationInfo* op = info ? info->operation(call.operation) : nullptr;
  if (!op) {
    log_.write("scheduler", "no operation '" + call.operation + "' on " + (info ? info->name : "an unregistered class") +
                                " of object '" + owner->gameObject().name + "'");
    return;
  }
  op->call(*owner, Value{});
}

TimerId Scheduler::afterUnscaled(double seconds, std::function<void()> callback) {
  TimerId id = nextTimer_++;
  timers_.push_back({id, time_.unscaledTime() + std::max(seconds, 0.0), std::move(callback)});
  return id;
}

bool Scheduler::cancelUnscaled(TimerId id) {
  for (auto& t : timers_)
    if (t.id == id && !t.cancelled) {
      t.cancelled = true;
      return true;
    }
  return false;
}

void Scheduler::fireUnscaled() {
  if (timers_.empty()) return;
  double now = time_.unscaledTime();
  // Earliest first, ties in the order they were asked for; callbacks scheduled while firing
  // wait for the next service.
  std::vector<std::pair<double, TimerId>> due;  // ids grow in the order asked for
  for (const auto& t : timers_)
    if (!t.cancelled && t.due <= now) due.emplace_back(t.due, t.id);
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    TimerId id = entry.second;
    // Found afresh each time: a callback may schedule more and grow the vector.
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; });
    if (it->cancelled) continue;  // cancelled by an earlier callback in this service
    // Marked before it runs, so cancelling it from inside its own callback returns false. The
    // callback is moved out because the timer holding it may move in memory if more are added.
    it->cancelled = true;
    std::function<void()> callback = std::move(it->callback);
    callback();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::service() {
  double now = time_.time();
  // Delayed calls due now, earliest first; calls made while firing wait for the next service.
  size_t known = calls_.size();
  std::vector<size_t> due;
  for (size_t i = 0; i < known; ++i)
    if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  for (size_t i : due) {
    if (calls_[i].cancelled) continue;  // cancelled by an earlier call in this service
    // Copied because the operation may add calls and move the vector's elements. The entry is
    // updated before firing, so a repeating call can still cancel itself.
    Call call = calls_[i];
    // Counted from now, not from the old due time: due at 1.0, served at 1.03 with a rate of 0.5,
    // it is next due at 1.53.
    if (call.repeatRate > 0) calls_[i].due = now + call.repeatRate;
    else calls_[i].cancelled = true;
    fire(call);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });

  fireUnscaled();

  // Routines due now. Routines started while servicing already ran their first part.
  size_t count = routines_.size();
  int frame = time_.frameCount();
  for (size_t i = 0; i < count; ++i) {
    Running& r = routines_[i];
    if (r.stopped || !r.handle) continue;
    Component* owner = r.owner.get();
    // Hiding the object ends the routine for good; showing it again does not resume it.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      r.stopped = true;
      continue;
    }
    if (r.resumeFrame > frame || r.resumeAt > now) continue;
    Running copy = r;  // the vector may grow while the routine runs
    bool alive = advance(copy);
    // Looked up again after the resume, and written field by field so that a stop requested while
    // the routine ran is kept.
    Running& back = routines_[i];
    back.handle = copy.handle;
    back.resumeAt = copy.resumeAt;
    back.resumeFrame = copy.resumeFrame;
    if (!alive) back.stopped = true;
  }
  // Stopped frames are destroyed only now, when none of the routines resumed above is still
  // running, so a routine may stop itself.
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

}  // namespace engine
