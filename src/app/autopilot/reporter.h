#pragma once

#include <functional>
#include <string>

#include "app/autopilot/perception.h"
#include "app/autopilot/pursuit.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// What the autopilot tells: a line per mission event for the caller, one line on where it
// stands for a level not won, and with STOMPTOWN_AUTOPILOT_TRACE set a trace on stderr.
namespace app::pilot {

class Reporter {
 public:
  Reporter(engine::World& world, const Perception& seen, std::function<void(const std::string&)> report);

  /// A line per meal, bus and building since the last call, and one for a defender's catch.
  void reportEvents();
  void say(const std::string& line) const { report_(line); }
  /// One line on where the animal is and what it heads for.
  std::string describe(const Pursuit& pursuit, const Approach& approach) const;

  bool tracing() const { return trace_; }
  /// A line a second (every N frames with the variable at N > 1) of what the animal does, and
  /// every ten seconds the defenders and the body.
  void traceStep(engine::GameObject& animal, Need need, const Pursuit& pursuit, const Approach& approach) const;
  /// What the whole body touches, along its length, when it is wedged.
  void traceWedge(engine::GameObject& animal, int wedges) const;
  /// A blow struck at `struck` (the target, or a building in the way).
  void traceStrike(const engine::GameObject& struck, const Pursuit& pursuit, const Approach& approach) const;

 private:
  engine::World& world_;
  const Perception& seen_;
  std::function<void(const std::string&)> report_;
  bool trace_ = false;
  long long traceEvery_ = 60;                  // frames between trace lines
  int meals_ = 0, buses_ = 0, buildings_ = 0;  // counts already reported
  bool caught_ = false;                        // a defender's catch has been reported
};

}  // namespace app::pilot
