// The scenario's `expect` lines: each reads one thing from the game and compares it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/scenario_step.h"
#include "content/sounds.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/physics/rigidbody.h"

namespace app::scenario {

namespace {

using engine::ClassInfo;
using engine::GameObject;
using engine::Value;

// A readout as a failure shows it; an empty text as "", so that it is seen.
std::string shown(const Value& actual) {
  // Goes through shownValue() first, as the JSON dump does.
  std::string text = engine::formatValue(engine::shownValue(actual));
  return text.empty() ? "\"\"" : text;
}

// Compares a readout with the line's last word under the line's OP (the word before it);
// `what` names the readout in the failure, as "expected WHAT OP VALUE, got ACTUAL".
ScenarioResult check(const Step& s, const Value& actual, const std::string& what) {
  // Needs at least two words, which the table's least counts provide. In `expect key best score >=
  // 10` the operator is the second word from the end, however many words the key has.
  const std::string& op = s.args[s.args.size() - 2];
  const std::string& expected = s.args.back();
  if (!isOp(op)) return s.unreadable("'" + op + "' is not one of == != < <= > >=");
  // The result has three states: empty when the text does not suit the readout's type, which makes
  // the line unreadable, and otherwise whether the comparison holds.
  auto r = compare(actual, op, expected);
  if (!r) return s.unreadable("'" + expected + "' cannot be compared with " + what);
  if (!*r)
    return s.fail("expected " + what + " " + op + " " + expected + ", got " + shown(actual));
  return ScenarioResult::Passed;
}

// The object at the path made of the args before the last `trailing` ones.
GameObject* objectAt(const Step& s, int trailing, std::string& path) {
  // The path is handed back even when nothing is found, because callers put it in their messages.
  path = s.joined(0, -trailing);
  return s.world().find(path, true);
}

ScenarioResult key(const Step& s) {
  // Drops the operator and the value; what is left is the key, spaces included.
  std::string name = s.joined(0, -2);
  return check(s, Value{s.world().store().getInt(name)}, "key " + name);
}

ScenarioResult active(const Step& s) {
  const std::string& want = s.args.back();
  if (want != "true" && want != "false") return s.unreadable("usage: expect active PATH|CLASS.FIELD true|false");
  std::string target = s.joined(0, -1);
  const ClassInfo* info = nullptr;
  std::string member;
  bool actual = false;
  // A two-word line whose target names a class member is read as a reference held in that field.
  // Any other target is taken as an object path.
  if (s.args.size() == 2 && classAndMember(target, info, member)) {
    Value v;
    std::string error;
    bool missing = false;
    if (!readField(s.world(), *info, member, v, error, missing)) return s.unreadable(error);
    // A null reference counts as not active, so `expect active CLASS.FIELD false` passes for it.
    // An object needs only to be active in the hierarchy; a component must be enabled as well.
    if (auto o = std::get_if<GameObject*>(&v)) actual = *o && (*o)->activeInHierarchy();
    else if (auto c = std::get_if<engine::Component*>(&v)) actual = *c && (*c)->isActiveAndEnabled();
    else return s.unreadable(target + " is not an object reference");
  } else {
    // As for a click, a path that names nothing is a fault of the line, not a hidden object.
    GameObject* o = s.world().find(target, true);
    if (!o) return s.unreadable("no object at '" + target + "'");
    actual = o->activeInHierarchy();
  }
  // `want` can only be "true" or "false" by now, so comparing it with "true" gives the wanted
  // state as a bool.
  if (actual != (want == "true"))
    return s.fail("expected " + target + " to be " + (want == "true" ? "active" : "hidden") + ", it is " +
                  (actual ? "active" : "hidden"));
  return ScenarioResult::Passed;
}

// Nothing at the path: an object made on demand that is not made yet, or was destroyed.
ScenarioResult absent(const Step& s) {
  // Hidden objects are looked up too, so one that is merely switched off still fails this
  // expectation; `active` with false is the line for that case.
  std::string path = s.joined(0, static_cast<int>(s.args.size()));
  GameObject* o = s.world().find(path, true);
  if (o) return s.fail("expected no object at '" + path + "', found one that is " +
                       (o->activeInHierarchy() ? "active" : "hidden"));
  return ScenarioResult::Passed;
}

// Which button keys and a game controller have focused on the menu.
ScenarioResult focus(const Step& s) {
  std::string path = s.joined(0, static_cast<int>(s.args.size()));
  GameObject* want = s.world().find(path, true);
  if (!want) return s.unreadable("no object at '" + path + "'");
  auto* canvas = s.world().system<engine::CanvasSystem>();
  // Null both without a canvas system and with nothing focused. `want` is not null here, so either
  // case ends in the failure that says "nothing".
  GameObject* actual = canvas ? canvas->focus().focused() : nullptr;
  if (actual != want) return s.fail("expected the focus on " + path + ", it is on " + (actual ? actual->path() : "nothing"));
  return ScenarioResult::Passed;
}

ScenarioResult count(const Step& s) {
  // An unknown class makes the line unreadable; otherwise a misspelt name would count 0 and could
  // satisfy `== 0`.
  const ClassInfo* info = engine::ClassRegistry::get().byName(s.args[0]);
  if (!info) return s.unreadable("no class '" + s.args[0] + "'");
  int n = 0;
  s.world().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // The type must match exactly, so components of derived classes are left out. Components are
    // counted, not objects: two on one object add 2.
    for (const auto& c : o.components())
      if (std::type_index(typeid(*c)) == info->type && c->enabled()) ++n;
  });
  return check(s, Value{n}, "count " + s.args[0]);
}

ScenarioResult links(const Step& s) {
  auto* device = s.world().system<engine::Device>();
  if (!device) return s.unreadable("this run has no device that opens links");
  // The list's size is cast to int because a Value holds an int, the type that compare() can then
  // set against a whole number.
  return check(s, Value{static_cast<int>(device->requestedLinks().size())}, "links");
}

ScenarioResult muted(const Step& s) {
  const std::string& want = s.args[0];
  // There is no operator here, so the word is checked by hand and check() is not used.
  if (want != "true" && want != "false") return s.unreadable("usage: expect muted true|false");
  auto* audio = s.world().system<engine::AudioSystem>();
  if (!audio) return s.unreadable("this run has no audio");
  if (audio->muted() != (want == "true"))
    return s.fail(std::string("expected the audio ") + (want == "true" ? "muted" : "not muted") + ", it is " +
                  (audio->muted() ? "muted" : "not muted"));
  return ScenarioResult::Passed;
}

ScenarioResult scene(const Step& s) {
  engine::World& world = s.world();
  // Comparing indices lets a scene be named either way: its name and its number lead to the same
  // test.
  auto index = world.catalogue().resolve(s.args[0]);
  if (!index) return s.unreadable("no scene '" + s.args[0] + "'");
  if (*index != world.activeSceneIndex())
    return s.fail("expected scene " + s.args[0] + ", got " + std::to_string(world.activeSceneIndex()) + " '" +
                  world.activeSceneName() + "'");
  return ScenarioResult::Passed;
}

ScenarioResult sound(const Step& s) {
  // The clip name is checked against the content's list first, so a typo is reported and does not
  // pass as a clip with 0 voices.
  const auto& names = content::soundNames();
  if (std::find(names.begin(), names.end(), s.args[0]) == names.end())
    return s.unreadable("no clip '" + s.args[0] + "'");
  auto* audio = s.world().system<engine::AudioSystem>();
  if (!audio) return s.fail("the world has no audio facility");
  // voicesOf() gives a number, so the usual operators apply: `expect sound CLIP >= 1` asks for at
  // least one voice.
  return check(s, Value{audio->voicesOf(s.args[0])}, "sound " + s.args[0]);
}

ScenarioResult log(const Step& s) {
  // The words are joined before the quotes are taken off, so a quoted text may span several words.
  std::string text = unquote(s.joined(0, static_cast<int>(s.args.size())));
  if (!s.world().log().contains(text)) return s.fail("expected a log line containing '" + text + "'");
  return ScenarioResult::Passed;
}

// With no name before the operator, the two words of the line are just what check() reads from its
// end.
ScenarioResult timescale(const Step& s) { return check(s, Value{s.world().time().timeScale()}, "timescale"); }

ScenarioResult position(const Step& s) {
  std::string path;
  // Three words follow the path: axis, operator and value. In `expect position Big Door y > 2` the
  // path is "Big Door" and the axis, third from the end, is "y".
  GameObject* o = objectAt(s, 3, path);
  if (!o) return s.unreadable("no object at '" + path + "'");
  const std::string& axis = s.args[s.args.size() - 3];
  engine::Vec3 p = o->transform().position();
  float value = 0;
  if (axis == "x") value = p.x;
  else if (axis == "y") value = p.y;
  else if (axis == "z") value = p.z;
  else return s.unreadable("'" + axis + "' is not an axis: x, y or z");
  return check(s, Value{value}, "position " + path + " " + axis);
}

ScenarioResult scale(const Step& s) {
  std::string path;
  GameObject* o = objectAt(s, 2, path);
  if (!o) return s.unreadable("no object at '" + path + "'");
  // Only x is read, and it is the object's own scale, without that of its parents.
  return check(s, Value{o->transform().localScale().x}, "scale " + path);
}

ScenarioResult speed(const Step& s) {
  std::string path;
  GameObject* o = objectAt(s, 2, path);
  if (!o) return s.unreadable("no object at '" + path + "'");
  // A path that names nothing is a fault of the line, whereas an object without a body is a
  // failure of the game's state.
  const auto* body = o->getComponent<engine::Rigidbody>();
  if (!body) return s.fail("'" + path + "' has no rigid body");
  // A disabled body, or one on a hidden object, is out of the physics world: it has no speed.
  if (!body->isActiveAndEnabled()) return s.fail("the rigid body on '" + path + "' is not simulated");
  // The length drops the direction: a velocity of (3, 0, 4) reads as 5, and a body moving
  // backwards still has a positive speed.
  return check(s, Value{body->velocity().length()}, "speed " + path);
}

ScenarioResult posehash(const Step& s) {
  // A hash has no useful order, so only equality and inequality are accepted.
  const std::string& op = s.args[0];
  if (op != "==" && op != "!=") return s.unreadable("usage: expect posehash ==|!= HASH");
  const std::string& text = s.args[1];
  char* end = nullptr;
  // Parsing in base 16 makes leading zeros optional. `end` must reach the terminator, so "1f"
  // reads as 31 while "1g" stops at the g and is refused. An empty text would pass that test,
  // hence its own check.
  unsigned long long expected = std::strtoull(text.c_str(), &end, 16);
  if (text.empty() || *end != '\0') return s.unreadable("'" + text + "' is not a hash in hexadecimal");
  uint64_t actual = poseHash(s.world());
  // Fails when the outcome and the operator disagree: different hashes under ==, or equal ones
  // under !=.
  if ((actual == expected) != (op == "==")) {
    // Inside this block the name hides the shown() function above and means the text buffer.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%016llx", static_cast<unsigned long long>(actual));
    return s.fail("expected posehash " + op + " " + text + ", got " + shown);
  }
  return ScenarioResult::Passed;
}

// expect CLASS.FIELD OP VALUE: a static field, else the field of the live component.
ScenarioResult field(const Step& s) {
  const std::string& what = s.args[0];
  const ClassInfo* info = nullptr;
  std::string member;
  if (!classAndMember(what, info, member)) return s.unreadable("no class for '" + what + "'");
  // Checked before the field is read, so a wrong operator is reported even when the component is
  // missing too.
  if (!isOp(s.args[1])) return s.unreadable("usage: expect CLASS.FIELD OP VALUE");
  Value v;
  std::string error;
  bool missing = false;
  // `missing` separates two kinds of error: when it is set, the expectation fails; otherwise the
  // line itself cannot be read.
  if (!readField(s.world(), *info, member, v, error, missing))
    return missing ? s.fail(error) : s.unreadable(error);
  // A text value may hold spaces: everything after OP is the value.
  std::string expected = s.joined(2, static_cast<int>(s.args.size()));
  // check() would not do here, as it takes the last word alone. For `CLASS.FIELD == Game Over` it
  // would see "Game" as the operator, while this compares with "Game Over".
  auto r = compare(v, s.args[1], expected);
  if (!r) return s.unreadable("'" + expected + "' cannot be compared with " + what);
  if (!*r)
    return s.fail("expected " + what + " " + s.args[1] + " " + expected + ", got " + shown(v));
  return ScenarioResult::Passed;
}

// Rows have the same shape as those of the command table. The last one has an empty word and
// stands for lines that start with CLASS.FIELD; its handler expects that word itself as args[0],
// which is why its least count is 3. Changing what a handler reads from the end of args means
// changing its least count too.
const Command kExpectations[] = {
    {"key", "expect key KEY OP VALUE", "a saved key (0 when absent)", 3, -1, key},
    {"active", "expect active PATH|CLASS.FIELD true|false", "whether an object is active in the hierarchy", 2, -1,
     active},
    {"absent", "expect absent PATH", "no object at PATH (not made yet, or destroyed)", 1, -1, absent},
    {"focus", "expect focus PATH", "the button that the arrow keys have focused", 1, -1, focus},
    {"count", "expect count CLASS OP N", "how many enabled components of CLASS on active objects", 3, 3, count},
    {"scene", "expect scene NAME|INDEX", "the loaded scene", 1, 1, scene},
    {"log", "expect log TEXT", "a debug log line containing TEXT was written", 1, -1, log},
    {"timescale", "expect timescale OP VALUE", "the time scale", 2, 2, timescale},
    {"position", "expect position PATH x|y|z OP V", "the world position of the object at PATH, metres", 4, -1,
     position},
    {"scale", "expect scale PATH OP VALUE", "the local scale of the object at PATH along x", 3, -1, scale},
    {"speed", "expect speed PATH OP VALUE", "the speed of the rigid body on the object at PATH, m/s", 3, -1, speed},
    {"links", "expect links OP N", "how many links were asked to open so far", 2, 2, links},
    {"muted", "expect muted true|false", "the audio's master mute", 1, 1, muted},
    {"sound", "expect sound CLIP OP N", "how many voices of a clip are playing", 3, 3, sound},
    {"posehash", "expect posehash ==|!= HASH", "the hash that posehash prints", 2, 2, posehash},
    {"", "expect CLASS.FIELD OP VALUE", "a static field of CLASS, else the field of its live component", 3, -1,
     field},
};

}  // namespace

// As with commands(), the array behind the span has static storage and outlives its callers.
std::span<const Command> expectations() { return kExpectations; }

}  // namespace app::scenario
