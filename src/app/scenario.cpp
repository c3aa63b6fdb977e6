/*
 * Runs a scenario script against a world, one line after another, until a line does not pass. The
 * text is first cut into numbered lists of words; each line is then looked up in the command or
 * the expectation table, its argument count is checked, and its handler runs with a Step that
 * carries the arguments and reports back through the driver. The helpers in the scenario namespace
 * resolve CLASS.FIELD names, read values from the world and compare them with the script's text.
 * Unreadable lines surface only when their turn comes, after the lines before them have taken
 * effect.
 */
#include "app/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/scenario_step.h"
#include "content/scenes.h"
#include "platform/core/class_info.h"
#include "platform/core/float_chars.h"
#include "platform/core/log.h"

namespace app {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::Value;

namespace scenario {

// Negative bounds count from the end and `to` is exclusive: with the words a b c, joined(0, -1)
// turns `to` into 2 and gives "a b". Bounds outside the list are cut to it. Words are joined by
// one space, whatever the spacing in the script was.
std::string Step::joined(int from, int to) const {
  int n = static_cast<int>(args.size());
  if (from < 0) from += n;
  if (to < 0) to += n;
  std::string out;
  for (int i = std::max(from, 0); i < to && i < n; ++i) {
    if (!out.empty()) out += ' ';
    out += args[i];
  }
  return out;
}

// Prints the message and hands back the result, so a handler can end with `return step.fail(...)`.
ScenarioResult Step::fail(const std::string& message) const {
  return driver_.report(line_, message, ScenarioResult::Failed);
}

ScenarioResult Step::unreadable(const std::string& message) const {
  return driver_.report(line_, message, ScenarioResult::Unreadable);
}

bool isOp(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

std::string unquote(const std::string& s) {
  // The size test keeps a lone quotation mark from counting as both ends.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Splits at the first dot, so A.b.c gives class A and member b.c. True only says that the class is
// known; whether the member exists is left to readField.
bool classAndMember(const std::string& dotted, const ClassInfo*& info, std::string& member) {
  size_t dot = dotted.find('.');
  if (dot == std::string::npos) return false;
  info = ClassRegistry::get().byName(dotted.substr(0, dot));
  member = dotted.substr(dot + 1);
  return info != nullptr;
}

namespace {

template <class T>
bool applyOp(const std::string& op, T a, T b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  // Any operator not tested above ends up as >=, so the text has to pass isOp before it gets here.
  return a >= b;
}

}  // namespace

// The kind of the actual value decides how the expected text is read. An empty result means that
// the text is no value of that kind, which is different from a comparison that does not hold.
std::optional<bool> compare(const Value& actualRaw, const std::string& op, const std::string& expectedText) {
  Value actual = engine::shownValue(actualRaw);
  std::string expected = unquote(expectedText);
  if (auto f = std::get_if<float>(&actual)) {
    // Single precision on both sides, so 0.20000003 means exactly that float.
    auto e = engine::parseValue(engine::ValueKind::Float, expected);
    if (!e) return std::nullopt;
    return applyOp(op, *f, std::get<float>(*e));
  }
  if (std::holds_alternative<int>(actual) || std::holds_alternative<bool>(actual)) {
    // A whole number compares exactly (a float would round keys above 2^24); any other number
    // in double precision, which holds every int.
    int64_t a = static_cast<int64_t>(*engine::numericValue(actual));
    const char* first = expected.data();
    const char* last = first + expected.size();
    int64_t whole = 0;
    double e = 0;
    // The words stand for 1 and 0 on whole numbers as well, so an int of 5 is not == true.
    if (expected == "true") return applyOp<int64_t>(op, a, 1);
    if (expected == "false") return applyOp<int64_t>(op, a, 0);
    // The whole text must be consumed: for 2.5 this stops at the point and the next attempt reads
    // it as a double, so 3 > 2.5 holds.
    if (auto [end, ec] = std::from_chars(first, last, whole); ec == std::errc{} && end == last)
      return applyOp(op, a, whole);
    if (auto [end, ec] = engine::floatFromChars(first, last, e); ec == std::errc{} && end == last)
      return applyOp(op, static_cast<double>(a), e);
    return std::nullopt;
  }
  // Everything else compares as text, character by character, so "10" sorts before "9".
  return applyOp(op, engine::formatValue(actual), expected);
}

// Static fields come first and need no object in the scene. `missing` is set only when the field
// exists but no component of the class does, so a caller can tell an absent object from a misspelt
// field. On false, `out` is left untouched.
bool readField(engine::World& world, const ClassInfo& info, const std::string& member, Value& out, std::string& error,
               bool& missing) {
  missing = false;
  if (auto sf = info.staticField(member)) {
    out = sf->get();
    return true;
  }
  auto f = info.field(member);
  if (!f) {
    error = info.name + " has no field '" + member + "'";
    return false;
  }
  engine::Component* c = liveComponent(world, info.name);
  if (!c) {
    error = "no " + info.name + " in the loaded scene";
    missing = true;
    return false;
  }
  out = f->get(*c);
  return true;
}

}  // namespace scenario

namespace {

using scenario::Command;

// Splits at white space only and knows nothing of quotation marks: a quoted text with a space
// becomes two words, which Step::joined can put together again.
std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

const Command* findCommand(std::span<const Command> table, const std::string& name) {
  for (const Command& c : table)
    if (name == c.name) return &c;
  return nullptr;
}

void listCommands(std::ostream& out, std::span<const Command> table) {
  for (const Command& c : table) {
    std::string syntax = c.syntax;
    // Pads the syntax to 34 columns; one of 34 or more still gets a single space before its help.
    out << "  " << syntax << std::string(syntax.size() < 34 ? 34 - syntax.size() : 1, ' ') << c.help << "\n";
  }
}

}  // namespace

std::string scenarioUsage() {
  std::ostringstream out;
  out << "Scenario files (--script): one command a line, '#' starts a comment; OP is == != < <= > >=.\n";
  listCommands(out, scenario::commands());
  listCommands(out, scenario::expectations());
  return out.str();
}

// Prefers the first enabled component on an active object and falls back to the first of the class
// in any state. Null when the class is unknown or has no component in the world.
engine::Component* liveComponent(engine::World& world, const std::string& className) {
  const ClassInfo* info = ClassRegistry::get().byName(className);
  if (!info) return nullptr;
  engine::Component* live = nullptr;
  engine::Component* any = nullptr;
  world.forEachObject([&](engine::GameObject& o) {
    // The callback cannot end the walk, so later objects are passed over once a live one is found.
    if (live) return;
    for (const auto& c : o.components()) {
      // Compares the exact type: a component of a derived class does not match.
      if (std::type_index(typeid(*c)) != info->type) continue;
      if (!any) any = c.get();
      if (c->enabled() && o.activeInHierarchy()) {
        live = c.get();
        return;
      }
    }
  });
  return live ? live : any;
}

ScenarioDriver::ScenarioDriver(engine::World& world, float dt, std::ostream& out)
    : world_(world), dt_(dt), out_(out) {}

ScenarioResult ScenarioDriver::runFile(const std::string& path) {
  // A folder or a device opens as a stream too, and its empty read would pass as a script.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    out_ << path << ": cannot open the scenario file (" << (error ? error.message() : "not a regular file")
         << ")\n";
    return ScenarioResult::Unreadable;
  }
  std::ifstream in(path);
  std::stringstream text;
  // An empty file sets the fail flag on `text`, not on `in`, so it passes as a script without
  // commands.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    out_ << path << ": cannot read the scenario file\n";
    return ScenarioResult::Unreadable;
  }
  return runText(text.str(), path);
}

ScenarioResult ScenarioDriver::runText(const std::string& text, const std::string& name) {
  name_ = name;
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // '#' starts a comment at the start of a line or after a space.
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        raw.resize(i);
        break;
      }
    auto words = splitWords(raw);
    // Blank and comment lines are dropped but still counted, so reports name the line as an editor
    // shows it, and execute can rely on a first word.
    if (!words.empty()) lines.push_back({number, std::move(words)});
  }
  for (const Line& line : lines) {
    ScenarioResult r = execute(line);
    if (r != ScenarioResult::Passed) return r;
  }
  return ScenarioResult::Passed;
}

ScenarioResult ScenarioDriver::report(int lineNumber, const std::string& message, ScenarioResult result) {
  // A message quotes the script's words and the game's texts: control characters stay escaped.
  out_ << name_ << ":" << lineNumber << ": " << engine::printable(message) << "\n";
  return result;
}

void ScenarioDriver::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    world_.frame(dt_);
    if (afterFrame) afterFrame();
  }
}

ScenarioResult ScenarioDriver::execute(const Line& line) {
  world_.makeCurrent();  // a line between frames reads and writes this world's statics
  const auto& w = line.words;
  // A command is its first word; an expectation is `expect` and the next word, or, when that
  // word names no expectation, `expect CLASS.FIELD ...`.
  const Command* command = nullptr;
  size_t nameWords = 1;
  if (w[0] == "expect") {
    if (w.size() >= 2) {
      command = findCommand(scenario::expectations(), w[1]);
      nameWords = 2;
    }
    // The entry with the empty name takes over and only `expect` is skipped: `expect Foo.bar == 3`
    // leaves the three arguments Foo.bar, == and 3.
    if (!command) {
      command = findCommand(scenario::expectations(), "");
      nameWords = 1;
    }
  } else {
    command = findCommand(scenario::commands(), w[0]);
  }
  if (!command) return report(line.number, "unknown command '" + w[0] + "' (see help)", ScenarioResult::Unreadable);
  int args = static_cast<int>(w.size() - nameWords);
  // A negative maxArgs means no upper limit.
  if (args < command->minArgs || (command->maxArgs >= 0 && args > command->maxArgs))
    return report(line.number, std::string("usage: ") + command->syntax, ScenarioResult::Unreadable);
  // The step only views the words of `line`, so it must not outlive this call.
  scenario::Step step(*this, line.number, std::span<const std::string>(w).subspan(nameWords));
  ScenarioResult result = command->run(step);
  // A scene that this line loaded and that could not be built leaves nothing to check.
  std::string problem = content::takeSceneProblem(world_);
  // Only a pass is overruled: a line that failed by itself keeps its own message and result.
  if (result == ScenarioResult::Passed && !problem.empty())
    return report(line.number, problem, ScenarioResult::Unreadable);
  return result;
}

}  // namespace app
