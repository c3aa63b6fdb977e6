#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "platform/core/value.h"

namespace engine {
struct ClassInfo;
}

// What the scenario driver's command handlers share: the line being run, the world it runs on,
// and the parsing and comparing that several commands need.
namespace app::scenario {

/// One line of a scenario as a handler sees it.
class Step {
 public:
  Step(ScenarioDriver& driver, int lineNumber, std::span<const std::string> args)
      : args(args), driver_(driver), line_(lineNumber) {}

  /// The words after the command's name (after `expect NAME` for an expectation).
  std::span<const std::string> args;

  engine::World& world() const { return driver_.world_; }
  std::ostream& out() const { return driver_.out_; }
  float dt() const { return driver_.dt_; }
  void runFrames(int count) const { driver_.runFrames(count); }
  const std::function<std::string(const std::string&)>& shot() const { return driver_.shot; }
  /// The args from `from` up to `to` (counted from the front; negative counts from the end),
  /// joined by single spaces: paths and keys may hold spaces.
  std::string joined(int from, int to) const;

  /// An expectation that did not hold: exit 1.
  ScenarioResult fail(const std::string& message) const;
  /// A line that cannot be read or a name that cannot be resolved: exit 2.
  ScenarioResult unreadable(const std::string& message) const;

 private:
  ScenarioDriver& driver_;
  int line_;
};

/// A command or an expectation: what the driver's table holds for each.
struct Command {
  const char* name;    // the first word; for an expectation the word after `expect` ("" for CLASS.FIELD)
  const char* syntax;  // the line as the help shows it
  const char* help;    // one line
  int minArgs;         // words after the name
  int maxArgs;         // -1: any number
  ScenarioResult (*run)(const Step&);
};

/// The commands, in the order the help lists them.
std::span<const Command> commands();
/// The `expect` lines; the last one, named "", is `expect CLASS.FIELD OP VALUE`.
std::span<const Command> expectations();

bool isOp(const std::string& op);
/// A text value as written: surrounding double quotes are taken off.
std::string unquote(const std::string& s);
/// Splits "CLASS.MEMBER"; false when there is no dot or no such class.
bool classAndMember(const std::string& dotted, const engine::ClassInfo*& info, std::string& member);
/// Compares `actual` with the text `expected`; nothing when they cannot be compared.
std::optional<bool> compare(const engine::Value& actual, const std::string& op, const std::string& expected);
/// A field's value: a static field of the class, else the field of its live component. On
/// failure `error` says why, and `missing` tells a component absent from the scene (a failed
/// expectation) from a name that does not exist (an unreadable line).
bool readField(engine::World& world, const engine::ClassInfo& info, const std::string& member, engine::Value& out,
               std::string& error, bool& missing);

}  // namespace app::scenario
