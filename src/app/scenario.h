#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/core/world.h"

namespace app {

/// Exit codes of a scenario run.
enum class ScenarioResult { Passed = 0, Failed = 1, Unreadable = 2 };

namespace scenario {
class Step;
}

/// Runs scenario files against a world: one command a line, `#` starts a comment. The commands
/// and expectations are listed by scenarioUsage() (and by a `help` line in a scenario).
class ScenarioDriver {
 public:
  ScenarioDriver(engine::World& world, float dt, std::ostream& out);

  /// Runs the file; failures and unreadable lines are reported on `out` as "FILE:LINE: ...".
  ScenarioResult runFile(const std::string& path);
  /// Runs scenario text; `name` stands for the file in messages.
  ScenarioResult runText(const std::string& text, const std::string& name);

  /// Called after every frame the driver runs (the windowed runner draws there).
  std::function<void()> afterFrame;
  /// Called by a `shot NAME` line with its name, already checked to be a plain file name: the
  /// windowed runner saves the frame under it. Returns an error, empty once saved. Left unset
  /// (headless), the line does nothing.
  std::function<std::string(const std::string& name)> shot;

 private:
  friend class scenario::Step;
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  ScenarioResult execute(const Line& line);
  void runFrames(int count);
  ScenarioResult report(int lineNumber, const std::string& message, ScenarioResult result);

  engine::World& world_;
  float dt_;
  std::ostream& out_;
  std::string name_;
};

/// Every command and expectation a scenario may use, one a line with its syntax and meaning.
std::string scenarioUsage();

/// The JSON state dump: saved keys, static game state and the loaded scene.
std::string dumpState(engine::World& world);

/// A hash of every object's path and world pose (position to 0.1 mm, rotation to 1e-4 in each
/// quaternion component), in hierarchy order: equal for runs that place everything alike, and
/// blind to float noise below that grain.
uint64_t poseHash(engine::World& world);

/// The live component of a class: the first enabled one of exactly that class on an active
/// object, in hierarchy order, else the first of that class at all.
engine::Component* liveComponent(engine::World& world, const std::string& className);

}  // namespace app
