/*
 * Connects the rows of the controls list with the world's live input bindings and the key-value
 * store. Choose marks an entry as waiting, update binds the next press to it, and save and refresh
 * then bring the store and the labels in line. A stored 0 stands for the default in both
 * directions: save writes it for an entry whose first key or control equals the default, and
 * applySaved skips it. Only the first key and the first gamepad control of an entry are saved.
 */
#include "menus/ControlsList.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/class_info.h"
#include "platform/canvas/input_bindings.h"
#include "state/saved_keys.h"

namespace {

constexpr const char* kIdleHint = "CHOOSE A CONTROL TO CHANGE IT";

/// The bindings that have a saved key each; the rest keep their defaults.
size_t savedEntries(const engine::InputBindings& bindings) {
  // This count also bounds the indexing of kPadBindings, so that list must be at least as long as
  // kKeyBindings.
  return std::min(bindings.all().size(), keys::kKeyBindings.size());
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  // An entry with nothing bound shows "-" rather than a blank row.
  return out.empty() ? "-" : out;
}

std::string joined(const std::vector<engine::PadControl>& controls) {
  std::vector<std::string> names;
  for (engine::PadControl c : controls) names.emplace_back(engine::padControlName(c));
  return joined(names);
}

std::string upper(std::string s) {
  // toupper is defined only for unsigned char values and EOF, so a char that may be negative is
  // cast first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void ControlsList::applySaved(engine::World& world) {
  engine::InputBindings& bindings = engine::bindingsOf(world);
  // Starting from the defaults means an entry with a stored 0 or a rejected code ends at its
  // default, not at whatever was bound before.
  bindings.reset();
  engine::KeyValueStore& store = world.store();
  const auto& defaults = engine::inputBindings();
  for (size_t i = 0; i < savedEntries(bindings); ++i) {
    const std::string& label = defaults[i].label;
    if (int code = store.getInt(keys::kKeyBindings[i]); code != 0) {
      std::string key = engine::keyFromCode(code);
      if (key.empty() || !bindings.setFirstKey(i, key))
        world.log().write("controls", std::string(keys::kKeyBindings[i]) + " holds " + std::to_string(code) +
                                          ", which is no key: " + label + " keeps its default");
    }
    if (int code = store.getInt(keys::kPadBindings[i]); code != 0) {
      engine::PadControl control;
      if (!engine::padFromCode(code, control) || !bindings.setFirstPad(i, control))
        world.log().write("controls", std::string(keys::kPadBindings[i]) + " holds " + std::to_string(code) +
                                          ", which is no gamepad control: " + label + " keeps its default");
    }
  }
}

void ControlsList::onEnable() {
  choosing = -1;
  refresh();
}

void ControlsList::Choose(int entry) {
  if (entry < 0 || entry >= static_cast<int>(engine::bindingsOf(world()).all().size())) return;
  choosing = entry;
  chosenFrame_ = world().time().frameCount();
  refresh();
}

void ControlsList::ResetToDefaults() {
  choosing = -1;
  engine::bindingsOf(world()).reset();
  // Every first key and control now equals its default, so save turns each stored code back to 0.
  save();
  refresh();
}

void ControlsList::update() {
  if (choosing < 0 || world().time().frameCount() == chosenFrame_) return;
  engine::Input& input = world().input();
  input.claimAllKeys();  // the next key is the new binding, not a move of the menu's focus
  engine::InputBindings& bindings = engine::bindingsOf(world());
  auto entry = static_cast<size_t>(choosing);
  bool done = false;
  // A key that bindKey refuses leaves the entry waiting for another press. When several go down in
  // one frame the first accepted one wins, and a key that ended the wait keeps the gamepad loop
  // below from binding anything.
  for (const std::string& key : input.keysGoneDown()) {
    if (key == "Escape") done = true;
    else if (!done && bindings.bindKey(entry, key)) done = true;
  }
  for (const std::string& name : input.padsGoneDown()) {
    engine::PadControl control;
    if (!done && engine::padFromName(name, control)) done = bindings.bindPad(entry, control);
  }
  if (!done) return;
  choosing = -1;
  save();
  refresh();
}

void ControlsList::save() {
  engine::InputBindings& bindings = engine::bindingsOf(world());
  engine::KeyValueStore& store = world().store();
  const auto& defaults = engine::inputBindings();
  for (size_t i = 0; i < savedEntries(bindings); ++i) {
    const engine::InputBinding& now = bindings.all()[i];
    // Only what differs from the default is kept, so a later change of a default reaches
    // everyone who never touched that entry.
    int key = now.keys.empty() || now.keys.front() == defaults[i].keys.front() ? 0 : engine::keyCode(now.keys.front());
    // The default's front() is reached only when the entry has a control now, so each such entry
    // needs at least one default control.
    int pad = now.pad.empty() || now.pad.front() == defaults[i].pad.front() ? 0 : engine::padCode(now.pad.front());
    // Comparing first keeps a change to one entry from rewriting the codes of all the others.
    if (store.getInt(keys::kKeyBindings[i]) != key) store.setInt(keys::kKeyBindings[i], key);
    if (store.getInt(keys::kPadBindings[i]) != pad) store.setInt(keys::kPadBindings[i], pad);
  }
}

void ControlsList::refresh() {
  const auto& all = engine::bindingsOf(world()).all();
  for (size_t i = 0; i < all.size(); ++i) {
    bool waiting = choosing == static_cast<int>(i);
    // Either label list may be shorter than the bindings; entries past its end have no text to
    // set.
    if (i < keyLabels.size())
      if (engine::Text* t = keyLabels[i].get()) t->text = waiting ? "..." : joined(all[i].keys);
    if (i < padLabels.size())
      if (engine::Text* t = padLabels[i].get()) t->text = waiting ? "..." : joined(all[i].pad);
  }
  if (engine::Text* t = hint.get()) {
    t->text = choosing >= 0 && choosing < static_cast<int>(all.size())
                  ? "PRESS A KEY OR BUTTON FOR " + upper(all[static_cast<size_t>(choosing)].label) + " (ESCAPE: KEEP)"
                  : kIdleHint;
  }
}

namespace {
const engine::Registration<ControlsList> kRegistration([] {
  return engine::ClassBuilder<ControlsList>("ControlsList")
      .field("hint", &ControlsList::hint)
      .field("choosing", &ControlsList::choosing)
      .op("Choose", &ControlsList::Choose)
      .op("ResetToDefaults", &ControlsList::ResetToDefaults)
      .build();
});
}  // namespace
