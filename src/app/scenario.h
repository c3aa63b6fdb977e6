#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/value.h"
#include "platform/world.h"

namespace engine {
struct ClassInfo;
}

namespace app {

/// Exit codes of a scenario run.
enum class ScenarioResult { Passed = 0, Failed = 1, Unreadable = 2 };

/// Runs scenario files against a world: one command a line, `#` starts a comment. Besides the
/// commands listed in the design notes, a scenario can drive and check the device and audio:
///
///   date YYYY-MM-DD            the device's local date from now on
///   offline true|false         the network unreachable, or reachable again as the machine reports it
///   expect links OP N          how many links were asked to open so far
///   expect muted true|false    the audio's master mute
///   expect sound CLIP OP N     how many voices of a clip are playing
class ScenarioDriver {
 public:
  ScenarioDriver(engine::World& world, float dt, std::ostream& out);

  /// Runs the file; failures and unreadable lines are reported on `out` as "FILE:LINE: ...".
  ScenarioResult runFile(const std::string& path);
  /// Runs scenario text; `name` stands for the file in messages.
  ScenarioResult runText(const std::string& text, const std::string& name);

  /// Called after every frame the driver runs (the windowed runner draws there).
  std::function<void()> afterFrame;

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  ScenarioResult execute(const Line& line);
  /// The `expect` lines: checks of saved keys, fields, counts, the scene, the log, audio, links.
  ScenarioResult expect(const Line& line);
  /// A field's value: a static field of the class, else the field of its live component.
  bool readField(const engine::ClassInfo& info, const std::string& member, engine::Value& out, std::string& error);
  void runFrames(int count);
  ScenarioResult fail(const Line& line, const std::string& message);
  ScenarioResult unreadable(const Line& line, const std::string& message);

  engine::World& world_;
  float dt_;
  std::ostream& out_;
  std::string name_;
};

/// The JSON state dump: saved keys, static game state and the loaded scene.
std::string dumpState(engine::World& world);

/// The live component of a class: the first enabled one of exactly that class on an active
/// object, in hierarchy order, else the first of that class at all.
engine::Component* liveComponent(engine::World& world, const std::string& className);

}  // namespace app
