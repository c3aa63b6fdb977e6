#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class Component;
class GameObject;
class Log;
class Time;

/// Identifies a started routine, for stopping it.
using RoutineId = uint64_t;
/// Identifies a callback waiting on unscaled time, for cancelling it; 0 is none.
using TimerId = uint64_t;

/// Delayed calls by name and resumable routines, serviced at one point of the frame.
/// Delayed calls count game time, fire even while their object is hidden and die with their
/// component. Routines stop when their object is hidden or destroyed. Platform services also
/// wait here on unscaled time, which a pause at time scale 0 does not hold.
class Scheduler {
 public:
  Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void invoke(Component& owner, std::string_view operation, float delay, float repeatRate = -1);
  void cancelInvoke(const Component& owner, std::string_view operation = {});
  bool isInvoking(const Component& owner, std::string_view operation = {}) const;

  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  /// Stops the routines of every component on `object` and its children.
  void stopAllUnder(const GameObject& object);
  size_t runningRoutines() const;

  /// Calls `callback` once `seconds` of unscaled time have passed, at the servicing point of
  /// the frame; for platform services (a simulated network's latency), not game code.
  TimerId afterUnscaled(double seconds, std::function<void()> callback);
  /// Drops a waiting callback; false when it already ran, was cancelled or never was.
  bool cancelUnscaled(TimerId id);

  /// Fires the delayed calls that are due, then the unscaled callbacks that are due, then
  /// resumes the routines that are due.
  void service();

 private:
  struct Call {
    Ref<Component> owner;
    const Component* ownerKey;  // identity, even after the owner is gone
    std::string operation;
    double due;
    float repeatRate;  // < 0: once
    uint64_t order;
    bool cancelled = false;
  };
  struct Running {
    RoutineId id;
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
    double resumeAt;  // game time, for Seconds waits
    int resumeFrame;  // frame count, for NextFrame waits
    bool stopped = false;
  };
  struct Timer {
    TimerId id;
    double due;  // unscaled seconds
    std::function<void()> callback;
    bool cancelled = false;
  };
  bool advance(Running& r);  // resumes once; false when finished
  void schedule(Running& r);
  void fire(Call& call);
  void fireUnscaled();

  const Time& time_;
  Log& log_;
  std::vector<Call> calls_;
  std::vector<Running> routines_;
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
  RoutineId nextRoutine_ = 1;
  TimerId nextTimer_ = 1;
  bool servicing_ = false;
};

}  // namespace engine
