// The scenario commands that act on the game: scenes, time, the canvas, named operations, input,
// the device, saved keys and fields, and the printed readouts.
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <set>

#include "app/scenario_step.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"

namespace app::scenario {

namespace {

using engine::ClassInfo;
using engine::GameObject;
using engine::Value;

// The pointer a scenario clicks with: apart from the mouse, so a windowed run's own mouse
// keeps its press and hover.
constexpr int kScenarioPointer = 1000;

// Accepts one of the listed names or a single upper-case letter or digit: "A" and "7" pass, while
// "a" and "F13" do not. The std::less<> comparator lets the set be searched with a string_view
// without building a std::string first.
bool isKeyName(std::string_view k) {
  static const std::set<std::string, std::less<>> named = {
      "Right", "Left", "Up", "Down", "Escape", "Space", "Return", "Tab", "Backspace", "LeftShift", "RightShift",
      "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  if (named.count(k)) return true;
  return k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'));
}

/// A date written as YYYY-MM-DD that is a real day of the calendar.
std::optional<engine::LocalDate> parseDate(std::string_view s) {
  // Fixing the length at ten first keeps each index used below in range, so the parts can be read
  // from fixed places: year at 0, month at 5, day at 8.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // Reads `count` digits starting at `from`, or gives -1 at the first character that is no digit.
  // No run of digits can yield -1, so it marks a bad part, and valid() below is the one check that
  // sees it.
  auto number = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return -1;
      // Shifts the digits read so far one decimal place and adds the next: "12" goes from 0 to 1,
      // then to 1 * 10 + 2 = 12.
      n = n * 10 + (s[i] - '0');
    }
    return n;
  };
  engine::LocalDate d{number(0, 4), number(5, 2), number(8, 2)};
  if (!d.valid()) return std::nullopt;
  return d;
}

// Climbs from `o` through its parents until it meets `ancestor` or runs past the root. A null `o`
// gives false, and so does a null `ancestor`, because the loop ends before it could compare
// against null.
bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* o) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The argument may be a name or an index; resolve() turns either into an index, and nothing is
// loaded when it finds none.
ScenarioResult load(const Step& s) {
  auto index = s.world().catalogue().resolve(s.args[0]);
  if (!index) return s.unreadable("no scene '" + s.args[0] + "'");
  s.world().loadScene(*index);
  return ScenarioResult::Passed;
}

// About 4.6 hours of game time at 60 frames a second: far beyond any scenario, and well inside an int.
constexpr int kMostFramesPerLine = 1'000'000;

// `wait` and `frames`: a whole, non-negative count of frames, at most kMostFramesPerLine.
ScenarioResult advance(const Step& s, const char* command, bool seconds) {
  // Shared body of `wait` and `frames`. `seconds` picks how the text is parsed and whether it is
  // divided by the frame time; `command` only serves the message about too many frames.
  const std::string& text = s.args[0];
  auto v = engine::parseValue(seconds ? engine::ValueKind::Float : engine::ValueKind::Int, text);
  // A text that does not parse becomes -1, so numericValue() is dereferenced only when there is a
  // value to read.
  double n = v ? *engine::numericValue(*v) : -1;
  if (!v || n < 0 || !std::isfinite(n)) return s.unreadable("'" + text + "' is not a non-negative number");
  // Seconds go to the nearest whole frame: with a dt of 1/60, `wait 0.5` is 30 frames, while `wait
  // 0.005` is 0.3 of a frame and rounds to none.
  double frames = seconds ? std::round(n / s.dt()) : n;
  // Compared while still a double, since converting a double that is too large for an int is
  // undefined behaviour. With a dt of 1/60, `wait 20000` would be 1,200,000 frames and is refused
  // here.
  if (frames > kMostFramesPerLine)
    return s.unreadable(std::string(command) + " " + text + " is more than " + std::to_string(kMostFramesPerLine) +
                        " frames on one line");
  s.runFrames(static_cast<int>(frames));
  return ScenarioResult::Passed;
}

ScenarioResult wait(const Step& s) { return advance(s, "wait", true); }
ScenarioResult frames(const Step& s) { return advance(s, "frames", false); }

// A click is a press and release at the centre of the control on screen, given to whatever
// the canvas's hit test finds there, as a finger would: a control under a panel takes none.
ScenarioResult click(const Step& s) {
  // All the words make up the path, so an object name with spaces needs no quotes.
  std::string path = s.joined(0, static_cast<int>(s.args.size()));
  engine::World& world = s.world();
  // Hidden objects have to be found as well, or the next check could not tell a hidden control,
  // which is a failure, from a path that names nothing, which makes the line unreadable.
  GameObject* o = world.find(path, true);
  if (!o) return s.unreadable("no object at '" + path + "'");
  if (!o->activeInHierarchy()) return s.fail("cannot click '" + path + "': it is hidden");
  auto* canvas = world.system<engine::CanvasSystem>();
  // A world without a canvas system gets one at its first click. The world takes ownership, and
  // `canvas` keeps a plain pointer to it for the rest of this call.
  if (!canvas) canvas = &world.addSystem(std::make_unique<engine::CanvasSystem>(world));
  world.input().noteDevice(engine::InputDevice::Touch);  // a click is a touch: hidden touch controls show
  std::optional<engine::Vec2> centre;
  // Looks for the object among the laid-out elements and maps the centre of its rectangle to
  // screen coordinates. The loop does not stop at a match, so the last one counts; `centre` stays
  // empty when the object has no element.
  for (const engine::CanvasElement& e : canvas->layout())
    if (e.object == o) centre = e.toScreen.apply(e.rect.center());
  if (!centre) return s.fail("cannot click '" + path + "': it is not on a canvas");
  engine::Vec2 screen = canvas->screenSize();
  // The borders count as on screen: a centre exactly at screen.x or screen.y still passes.
  if (centre->x < 0 || centre->y < 0 || centre->x > screen.x || centre->y > screen.y)
    return s.fail("cannot click '" + path + "': its centre is off the screen");
  // The target must be the named object or one of its ancestors. Naming a label inside a button
  // works when the button takes the hit, but naming a panel whose child takes the hit is reported
  // as covered.
  GameObject* target = canvas->targetAt(*centre);
  if (!target) return s.fail("cannot click '" + path + "': nothing takes pointer hits at its centre");
  // The hit may land on the control itself or on the control it belongs to (a label's button).
  if (!isAncestorOrSelf(target, o)) return s.fail("cannot click '" + path + "': '" + target->path() + "' covers it");
  // Both calls use the same point and pointer number, so they form one click, and this command
  // runs no frame between them.
  canvas->pointerDown(*centre, kScenarioPointer);
  canvas->pointerUp(*centre, kScenarioPointer);
  return ScenarioResult::Passed;
}

// Checks run from the text to the game: class, operation and argument first, each making the line
// unreadable, then the live component, whose absence is a failure of the scenario.
ScenarioResult call(const Step& s) {
  const ClassInfo* info = nullptr;
  std::string opName;
  if (!classAndMember(s.args[0], info, opName)) return s.unreadable("no class for '" + s.args[0] + "'");
  const engine::OperationInfo* op = info->operation(opName);
  if (!op) return s.unreadable(info->name + " has no operation '" + opName + "'");
  // Stays a default Value for an operation without an argument; it is passed to the call all the
  // same.
  Value arg;
  if (op->argument != engine::ValueKind::None) {
    // The command table allows one or two words, so only here, once the operation is known, can
    // the exact number be checked.
    if (s.args.size() != 2) return s.unreadable(info->name + "." + opName + " takes an argument");
    auto parsed = engine::parseValue(op->argument, unquote(s.args[1]));
    if (!parsed) return s.unreadable("'" + s.args[1] + "' does not fit the argument of " + opName);
    arg = *parsed;
  } else if (s.args.size() == 2) {
    return s.unreadable(info->name + "." + opName + " takes no argument");
  }
  engine::Component* c = liveComponent(s.world(), info->name);
  if (!c) return s.fail("no " + info->name + " in the loaded scene");
  op->call(*c, arg);
  return ScenarioResult::Passed;
}

// Common to `press` and `release`, which differ only in `held`. Unlike `key`, it leaves the input
// device that was last noted as it is.
ScenarioResult holdButton(const Step& s, bool held) {
  static const std::set<std::string, std::less<>> buttons = {"Fire", "Jump", "Sprint", "Up", "Down"};
  // A misspelt name is reported here and never reaches setButton().
  if (!buttons.count(s.args[0])) return s.unreadable("no button '" + s.args[0] + "': Fire, Jump, Sprint, Up or Down");
  s.world().input().setButton(s.args[0], held);
  return ScenarioResult::Passed;
}

ScenarioResult press(const Step& s) { return holdButton(s, true); }
ScenarioResult release(const Step& s) { return holdButton(s, false); }

ScenarioResult axis(const Step& s) {
  if (s.args[0] != "Horizontal" && s.args[0] != "Vertical")
    return s.unreadable("no axis '" + s.args[0] + "': Horizontal or Vertical");
  // The number is handed on as parsed, with no clamping in this command. The std::get below relies
  // on a Float parse giving a float; it would throw on another type.
  auto v = engine::parseValue(engine::ValueKind::Float, s.args[1]);
  if (!v) return s.unreadable("'" + s.args[1] + "' is not a number");
  s.world().input().setAxis(s.args[0], std::get<float>(*v));
  return ScenarioResult::Passed;
}

ScenarioResult key(const Step& s) {
  if (!isKeyName(s.args[0])) return s.unreadable("no key '" + s.args[0] + "': a name such as Right, Left or Escape");
  s.world().input().tapKey(s.args[0]);
  s.world().input().noteDevice(engine::InputDevice::Keyboard);  // a key press hides the touch controls
  return ScenarioResult::Passed;
}

ScenarioResult date(const Step& s) {
  auto d = parseDate(s.args[0]);
  if (!d) return s.unreadable("'" + s.args[0] + "' is not a date as YYYY-MM-DD");
  auto* device = s.world().system<engine::Device>();
  if (!device) return s.unreadable("this run has no device to set the date of");
  device->setDate(*d);
  return ScenarioResult::Passed;
}

ScenarioResult offline(const Step& s) {
  // Only these two exact words get through, so the comparison with "true" below can take its other
  // branch for "false" alone.
  if (s.args[0] != "true" && s.args[0] != "false") return s.unreadable("offline takes true or false");
  auto* device = s.world().system<engine::Device>();
  if (!device) return s.unreadable("this run has no device to take offline");
  device->setOffline(s.args[0] == "true");
  return ScenarioResult::Passed;
}

// `set KEY VALUE` (a key may hold spaces) or `set CLASS.FIELD VALUE`.
ScenarioResult set(const Step& s) {
  // The last word is the value and all before it is the target: `set best score 12` writes 12
  // under the key "best score".
  std::string target = s.joined(0, -1);
  const std::string& valueText = s.args.back();
  const ClassInfo* info = nullptr;
  std::string member;
  // Only a two-word line can mean a class member. If no class is recognised, the target falls
  // through to the saved keys; once one is, the line never does, so a wrong field name is reported
  // and not stored as a key.
  if (s.args.size() == 2 && classAndMember(target, info, member)) {
    // Static fields come first because they need no component, so they can be written when the
    // scene holds none of that class.
    if (auto sf = info->staticField(member)) {
      auto v = engine::parseValue(sf->kind, unquote(valueText));
      if (!v || !sf->set(*v)) return s.unreadable("'" + valueText + "' does not fit " + target);
      return ScenarioResult::Passed;
    }
    auto f = info->field(member);
    if (!f) return s.unreadable(info->name + " has no field '" + member + "'");
    engine::Component* c = liveComponent(s.world(), info->name);
    if (!c) return s.fail("no " + info->name + " in the loaded scene");
    // The field's own kind decides how the text is read. A text that does not parse and a value
    // that the setter turns down give the same message.
    auto v = engine::parseValue(f->kind, unquote(valueText));
    if (!v || !f->set(*c, *v)) return s.unreadable("'" + valueText + "' does not fit " + target);
    return ScenarioResult::Passed;
  }
  // Saved keys are written as whole numbers only, so a text or a fraction has to go through the
  // class form above.
  auto v = engine::parseValue(engine::ValueKind::Int, valueText);
  if (!v) return s.unreadable("'" + valueText + "' is not a whole number for key '" + target + "'");
  s.world().store().setInt(target, std::get<int>(*v));
  return ScenarioResult::Passed;
}

// `shot NAME`: the frame as it stands, saved by the windowed runner as NAME.png. A name is a
// plain file name (letters, digits, '_' and '-'), so a script never writes outside the folder.
ScenarioResult shot(const Step& s) {
  const std::string& name = s.args[0];
  // Starts from the length, 1 to 64 characters, and each character can then only turn the flag
  // off.
  bool plain = !name.empty() && name.size() <= 64;
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
  if (!plain) return s.unreadable("'" + name + "' is not a shot name: up to 64 letters, digits, '_' or '-'");
  // Tested after the name, so a bad name is reported in a headless run too.
  if (!s.shot()) return ScenarioResult::Passed;
  std::string error = s.shot()(name);
  // A shot that could not be saved counts as unreadable, not failed: it says nothing about how the
  // game behaved.
  if (!error.empty()) return s.unreadable("shot " + name + ": " + error);
  return ScenarioResult::Passed;
}

ScenarioResult posehash(const Step& s) {
  // Sixteen hexadecimal digits and the terminator need 17 characters, so 32 is ample. Leading
  // zeros are kept, which gives each hash the same width.
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(poseHash(s.world())));
  s.out() << "posehash " << text << "\n";
  return ScenarioResult::Passed;
}

ScenarioResult dump(const Step& s) {
  s.out() << dumpState(s.world()) << "\n";
  return ScenarioResult::Passed;
}

ScenarioResult help(const Step& s) {
  s.out() << scenarioUsage();
  return ScenarioResult::Passed;
}

// Each row holds the command word, its syntax, its meaning, the least and most words that may
// follow it, and its handler. A most of -1 sets no upper limit, for paths and keys with spaces.
// Handlers index into args without checking, so the least count must cover what they read.
const Command kCommands[] = {
    {"load", "load NAME|INDEX", "load a scene synchronously", 1, 1, load},
    {"wait", "wait SECONDS", "advance the clock by SECONDS of unscaled time, frame by frame", 1, 1, wait},
    {"frames", "frames N", "advance N frames", 1, 1, frames},
    {"click", "click PATH", "press and release at the centre of the canvas control at PATH", 1, -1, click},
    {"call", "call CLASS.OPERATION [ARG]", "run a named operation on the live component of that class", 1, 2, call},
    {"press", "press BUTTON", "hold an input button: Fire, Jump, Sprint, Up, Down", 1, 1, press},
    {"release", "release BUTTON", "let go of an input button", 1, 1, release},
    {"axis", "axis NAME VALUE", "set an input axis: Horizontal, Vertical", 2, 2, axis},
    {"key", "key NAME", "a keyboard key going down this frame: Right, Left, Escape, ...", 1, 1, key},
    {"set", "set KEY|CLASS.FIELD VALUE", "write a saved key, a static field, or the live component's field", 2, -1,
     set},
    {"date", "date YYYY-MM-DD", "the device's local date from now on", 1, 1, date},
    {"offline", "offline true|false", "the network unreachable, or reachable again", 1, 1, offline},
    {"shot", "shot NAME", "in the window, save the frame as NAME.png beside the --screenshot file", 1, 1, shot},
    {"posehash", "posehash", "print a hash of every object's path and world pose", 0, 0, posehash},
    {"dump", "dump", "print saved keys, game state and the loaded scene as JSON", 0, 0, dump},
    {"help", "help", "print this list", 0, 0, help},
};

}  // namespace

// The span points into a constant array with static storage, so callers may keep it for the whole
// run.
std::span<const Command> commands() { return kCommands; }

}  // namespace app::scenario
