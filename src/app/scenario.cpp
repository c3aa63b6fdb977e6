#include "app/scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "content/sounds.h"
#include "platform/audio.h"
#include "platform/class_info.h"
#include "platform/device.h"

namespace app {

namespace {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::Value;

// About 4.6 hours of game time at 60 frames a second: far beyond any scenario, and well inside an int.
constexpr int kMostFramesPerLine = 1'000'000;

const std::set<std::string, std::less<>> kButtons = {"Fire", "Jump", "Sprint", "Up", "Down"};
const std::set<std::string, std::less<>> kAxes = {"Horizontal", "Vertical"};
const std::set<std::string, std::less<>> kOps = {"==", "!=", "<", "<=", ">", ">="};

bool isKeyName(std::string_view k) {
  static const std::set<std::string, std::less<>> named = {
      "Right", "Left", "Up", "Down", "Escape", "Space", "Return", "Tab", "Backspace", "LeftShift", "RightShift",
      "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  if (named.count(k)) return true;
  return k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'));
}

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < words.size(); ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

/// Whether a command line has exactly `n` words after its command.
bool takes(const std::vector<std::string>& words, size_t n) { return words.size() == n + 1; }

/// Splits "CLASS.MEMBER"; false when there is no dot or no such class.
bool classAndMember(const std::string& dotted, const ClassInfo*& info, std::string& member) {
  size_t dot = dotted.find('.');
  if (dot == std::string::npos) return false;
  info = ClassRegistry::get().byName(dotted.substr(0, dot));
  member = dotted.substr(dot + 1);
  return info != nullptr;
}

/// A text value as written: surrounding double quotes are taken off.
std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

template <class T>
bool applyOp(const std::string& op, T a, T b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

/// Compares `actual` with the text `expected`; nothing when they cannot be compared.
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
    double a = *engine::numericValue(actual);
    double e = 0;
    if (expected == "true") e = 1;
    else if (expected == "false") e = 0;
    else if (auto v = engine::parseValue(engine::ValueKind::Float, expected)) e = std::get<float>(*v);
    else return std::nullopt;
    return applyOp(op, a, e);
  }
  return applyOp(op, engine::formatValue(actual), expected);
}

/// A date written as YYYY-MM-DD that is a real day of the calendar.
std::optional<engine::LocalDate> parseDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return -1;
      n = n * 10 + (s[i] - '0');
    }
    return n;
  };
  engine::LocalDate d{number(0, 4), number(5, 2), number(8, 2)};
  if (!d.valid()) return std::nullopt;
  return d;
}

}  // namespace

engine::Component* liveComponent(engine::World& world, const std::string& className) {
  const ClassInfo* info = ClassRegistry::get().byName(className);
  if (!info) return nullptr;
  engine::Component* live = nullptr;
  engine::Component* any = nullptr;
  world.forEachObject([&](engine::GameObject& o) {
    if (live) return;
    for (const auto& c : o.components()) {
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
    if (!words.empty()) lines.push_back({number, std::move(words)});
  }
  for (const Line& line : lines) {
    ScenarioResult r = execute(line);
    if (r != ScenarioResult::Passed) return r;
  }
  return ScenarioResult::Passed;
}

ScenarioResult ScenarioDriver::fail(const Line& line, const std::string& message) {
  out_ << name_ << ":" << line.number << ": " << message << "\n";
  return ScenarioResult::Failed;
}

ScenarioResult ScenarioDriver::unreadable(const Line& line, const std::string& message) {
  out_ << name_ << ":" << line.number << ": " << message << "\n";
  return ScenarioResult::Unreadable;
}

void ScenarioDriver::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    world_.frame(dt_);
    if (afterFrame) afterFrame();
  }
}

bool ScenarioDriver::readField(const ClassInfo& info, const std::string& member, Value& out, std::string& error) {
  if (auto sf = info.staticField(member)) {
    out = sf->get();
    return true;
  }
  auto f = info.field(member);
  if (!f) {
    error = info.name + " has no field '" + member + "'";
    return false;
  }
  engine::Component* c = liveComponent(world_, info.name);
  if (!c) {
    error = "no " + info.name + " in the loaded scene";
    return false;
  }
  out = f->get(*c);
  return true;
}

ScenarioResult ScenarioDriver::execute(const Line& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0];

  if (cmd == "load") {
    if (!takes(w, 1)) return unreadable(line, "load takes a scene name or build index");
    auto index = world_.catalogue().resolve(w[1]);
    if (!index) return unreadable(line, "no scene '" + w[1] + "'");
    world_.loadScene(*index);
    return ScenarioResult::Passed;
  }
  if (cmd == "wait" || cmd == "frames") {
    if (!takes(w, 1)) return unreadable(line, cmd + " takes one number");
    auto kind = cmd == "wait" ? engine::ValueKind::Float : engine::ValueKind::Int;
    auto v = engine::parseValue(kind, w[1]);
    double n = v ? *engine::numericValue(*v) : -1;
    if (!v || n < 0 || !std::isfinite(n)) return unreadable(line, "'" + w[1] + "' is not a non-negative number");
    double frames = cmd == "wait" ? std::round(n / dt_) : n;
    if (frames > kMostFramesPerLine)
      return unreadable(line, cmd + " " + w[1] + " is more than " + std::to_string(kMostFramesPerLine) +
                                  " frames on one line");
    runFrames(static_cast<int>(frames));
    return ScenarioResult::Passed;
  }
  if (cmd == "click") {
    if (w.size() < 2) return unreadable(line, "click takes an object path");
    std::string path = join(w, 1, w.size());
    engine::GameObject* o = world_.find(path, true);
    if (!o) return unreadable(line, "no object at '" + path + "'");
    if (!o->activeInHierarchy()) return fail(line, "cannot click '" + path + "': it is hidden");
    std::vector<engine::Component*> targets;
    for (const auto& c : o->components())
      if (c->enabled()) targets.push_back(c.get());  // a disabled component takes no pointer events
    engine::Ref<engine::GameObject> alive(o);
    for (auto* c : targets) c->onPointerDown();
    for (auto* c : targets) if (alive) c->onPointerUp();
    for (auto* c : targets) if (alive) c->onPointerClick();
    return ScenarioResult::Passed;
  }
  if (cmd == "call") {
    if (w.size() < 2 || w.size() > 3) return unreadable(line, "call takes CLASS.OPERATION and at most one argument");
    const ClassInfo* info = nullptr;
    std::string opName;
    if (!classAndMember(w[1], info, opName)) return unreadable(line, "no class for '" + w[1] + "'");
    const engine::OperationInfo* op = info->operation(opName);
    if (!op) return unreadable(line, info->name + " has no operation '" + opName + "'");
    Value arg;
    if (op->argument != engine::ValueKind::None) {
      if (w.size() != 3) return unreadable(line, info->name + "." + opName + " takes an argument");
      auto parsed = engine::parseValue(op->argument, unquote(w[2]));
      if (!parsed) return unreadable(line, "'" + w[2] + "' does not fit the argument of " + opName);
      arg = *parsed;
    } else if (w.size() == 3) {
      return unreadable(line, info->name + "." + opName + " takes no argument");
    }
    engine::Component* c = liveComponent(world_, info->name);
    if (!c) return fail(line, "no " + info->name + " in the loaded scene");
    op->call(*c, arg);
    return ScenarioResult::Passed;
  }
  if (cmd == "press" || cmd == "release") {
    if (!takes(w, 1) || !kButtons.count(w[1])) return unreadable(line, cmd + " takes one of Fire, Jump, Sprint, Up, Down");
    world_.input().setButton(w[1], cmd == "press");
    return ScenarioResult::Passed;
  }
  if (cmd == "axis") {
    if (!takes(w, 2) || !kAxes.count(w[1])) return unreadable(line, "axis takes Horizontal or Vertical and a value");
    auto v = engine::parseValue(engine::ValueKind::Float, w[2]);
    if (!v) return unreadable(line, "'" + w[2] + "' is not a number");
    world_.input().setAxis(w[1], std::get<float>(*v));
    return ScenarioResult::Passed;
  }
  if (cmd == "key") {
    if (!takes(w, 1) || !isKeyName(w[1])) return unreadable(line, "key takes a key name such as Right, Left or Escape");
    world_.input().tapKey(w[1]);
    return ScenarioResult::Passed;
  }
  if (cmd == "date") {
    if (!takes(w, 1)) return unreadable(line, "date takes YYYY-MM-DD");
    auto date = parseDate(w[1]);
    if (!date) return unreadable(line, "'" + w[1] + "' is not a date as YYYY-MM-DD");
    auto* device = world_.system<engine::Device>();
    if (!device) return unreadable(line, "this run has no device to set the date of");
    device->setDate(*date);
    return ScenarioResult::Passed;
  }
  if (cmd == "offline") {
    if (!takes(w, 1) || (w[1] != "true" && w[1] != "false")) return unreadable(line, "offline takes true or false");
    auto* device = world_.system<engine::Device>();
    if (!device) return unreadable(line, "this run has no device to take offline");
    device->setOffline(w[1] == "true");
    return ScenarioResult::Passed;
  }
  if (cmd == "set") {
    if (w.size() < 3) return unreadable(line, "set takes KEY VALUE or CLASS.FIELD VALUE");
    std::string target = join(w, 1, w.size() - 1);
    const std::string& valueText = w.back();
    const ClassInfo* info = nullptr;
    std::string member;
    if (w.size() == 3 && classAndMember(target, info, member)) {
      if (auto sf = info->staticField(member)) {
        auto v = engine::parseValue(sf->kind, unquote(valueText));
        if (!v || !sf->set(*v)) return unreadable(line, "'" + valueText + "' does not fit " + target);
        return ScenarioResult::Passed;
      }
      auto f = info->field(member);
      if (!f) return unreadable(line, info->name + " has no field '" + member + "'");
      engine::Component* c = liveComponent(world_, info->name);
      if (!c) return fail(line, "no " + info->name + " in the loaded scene");
      auto v = engine::parseValue(f->kind, unquote(valueText));
      if (!v || !f->set(*c, *v)) return unreadable(line, "'" + valueText + "' does not fit " + target);
      return ScenarioResult::Passed;
    }
    auto v = engine::parseValue(engine::ValueKind::Int, valueText);
    if (!v) return unreadable(line, "'" + valueText + "' is not a whole number for key '" + target + "'");
    world_.store().setInt(target, std::get<int>(*v));
    return ScenarioResult::Passed;
  }
  if (cmd == "expect") {
    if (w.size() < 3) return unreadable(line, "expect needs more words");
    return expect(line);
  }
  if (cmd == "dump") {
    out_ << dumpState(world_) << "\n";
    return ScenarioResult::Passed;
  }
  return unreadable(line, "unknown command '" + cmd + "'");
}

ScenarioResult ScenarioDriver::expect(const Line& line) {
  const auto& w = line.words;
  const std::string& what = w[1];
  if (what == "key") {
    if (w.size() < 5 || !kOps.count(w[w.size() - 2])) return unreadable(line, "expect key KEY OP VALUE");
    std::string key = join(w, 2, w.size() - 2);
    const std::string& op = w[w.size() - 2];
    int actual = world_.store().getInt(key);
    auto r = compare(Value{actual}, op, w.back());
    if (!r) return unreadable(line, "'" + w.back() + "' is not a number");
    if (!*r) return fail(line, "expected key " + key + " " + op + " " + w.back() + ", got " + std::to_string(actual));
    return ScenarioResult::Passed;
  }
  if (what == "active") {
    if (w.size() < 4 || (w.back() != "true" && w.back() != "false"))
      return unreadable(line, "expect active PATH|CLASS.FIELD true|false");
    bool want = w.back() == "true";
    std::string target = join(w, 2, w.size() - 1);
    const ClassInfo* info = nullptr;
    std::string member;
    bool actual = false;
    if (w.size() == 4 && classAndMember(target, info, member)) {
      Value v;
      std::string error;
      if (!readField(*info, member, v, error)) return unreadable(line, error);
      if (auto o = std::get_if<engine::GameObject*>(&v)) actual = *o && (*o)->activeInHierarchy();
      else if (auto c = std::get_if<engine::Component*>(&v)) actual = *c && (*c)->isActiveAndEnabled();
      else return unreadable(line, target + " is not an object reference");
    } else {
      engine::GameObject* o = world_.find(target, true);
      actual = o && o->activeInHierarchy();
    }
    if (actual != want)
      return fail(line, "expected " + target + " to be " + (want ? "active" : "hidden") + ", it is " +
                            (actual ? "active" : "hidden"));
    return ScenarioResult::Passed;
  }
  if (what == "count") {
    if (w.size() != 5 || !kOps.count(w[3])) return unreadable(line, "expect count CLASS OP N");
    const ClassInfo* info = ClassRegistry::get().byName(w[2]);
    if (!info) return unreadable(line, "no class '" + w[2] + "'");
    int n = 0;
    world_.forEachObject([&](engine::GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (std::type_index(typeid(*c)) == info->type && c->enabled()) ++n;
    });
    auto r = compare(Value{n}, w[3], w[4]);
    if (!r) return unreadable(line, "'" + w[4] + "' is not a number");
    if (!*r) return fail(line, "expected count " + w[2] + " " + w[3] + " " + w[4] + ", got " + std::to_string(n));
    return ScenarioResult::Passed;
  }
  if (what == "links") {
    if (w.size() != 4 || !kOps.count(w[2])) return unreadable(line, "expect links OP N");
    auto* device = world_.system<engine::Device>();
    if (!device) return unreadable(line, "this run has no device that opens links");
    int n = static_cast<int>(device->requestedLinks().size());
    auto r = compare(Value{n}, w[2], w[3]);
    if (!r) return unreadable(line, "'" + w[3] + "' is not a number");
    if (!*r) return fail(line, "expected links " + w[2] + " " + w[3] + ", got " + std::to_string(n));
    return ScenarioResult::Passed;
  }
  if (what == "muted") {
    if (!takes(w, 2) || (w[2] != "true" && w[2] != "false")) return unreadable(line, "expect muted true|false");
    auto* audio = world_.system<engine::AudioSystem>();
    if (!audio) return unreadable(line, "this run has no audio");
    bool want = w[2] == "true";
    if (audio->muted() != want)
      return fail(line, std::string("expected the audio ") + (want ? "muted" : "not muted") + ", it is " +
                            (audio->muted() ? "muted" : "not muted"));
    return ScenarioResult::Passed;
  }
  if (what == "scene") {
    if (!takes(w, 2)) return unreadable(line, "expect scene NAME|INDEX");
    auto index = world_.catalogue().resolve(w[2]);
    if (!index) return unreadable(line, "no scene '" + w[2] + "'");
    if (*index != world_.activeSceneIndex())
      return fail(line, "expected scene " + w[2] + ", got " + std::to_string(world_.activeSceneIndex()) + " '" +
                            world_.activeSceneName() + "'");
    return ScenarioResult::Passed;
  }
  // expect sound CLIP OP N: how many voices of the clip called CLIP play right now.
  if (what == "sound") {
    if (w.size() != 5 || !kOps.count(w[3])) return unreadable(line, "expect sound CLIP OP N");
    const auto& names = content::soundNames();
    if (std::find(names.begin(), names.end(), w[2]) == names.end()) return unreadable(line, "no clip '" + w[2] + "'");
    auto* audio = world_.system<engine::AudioSystem>();
    if (!audio) return fail(line, "the world has no audio facility");
    int n = audio->voicesOf(w[2]);
    auto r = compare(Value{n}, w[3], w[4]);
    if (!r) return unreadable(line, "'" + w[4] + "' is not a number");
    if (!*r) return fail(line, "expected sound " + w[2] + " " + w[3] + " " + w[4] + ", got " + std::to_string(n));
    return ScenarioResult::Passed;
  }
  if (what == "log") {
    std::string text = unquote(join(w, 2, w.size()));
    if (!world_.log().contains(text)) return fail(line, "expected a log line containing '" + text + "'");
    return ScenarioResult::Passed;
  }
  // expect CLASS.FIELD OP VALUE
  const ClassInfo* info = nullptr;
  std::string member;
  if (!classAndMember(what, info, member)) return unreadable(line, "no class for '" + what + "'");
  if (w.size() < 4 || !kOps.count(w[2])) return unreadable(line, "expect CLASS.FIELD OP VALUE");
  Value v;
  std::string error;
  if (!readField(*info, member, v, error)) {
    if (error.rfind("no ", 0) == 0) return fail(line, error);
    return unreadable(line, error);
  }
  std::string expected = join(w, 3, w.size());
  auto r = compare(v, w[2], expected);
  if (!r) return unreadable(line, "'" + expected + "' cannot be compared with " + what);
  if (!*r)
    return fail(line, "expected " + what + " " + w[2] + " " + expected + ", got " +
                          engine::formatValue(engine::shownValue(v)));
  return ScenarioResult::Passed;
}

}  // namespace app
