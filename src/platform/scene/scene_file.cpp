/*
 * Turns a checked scene document into live objects in a World, starting from a path, from text, or
 * from a preparation stepped over several frames. These routes meet in buildDocument, which works
 * in two passes: build makes the objects and notes their addresses in the entries, then link uses
 * those addresses for references and button bindings. Checking finishes before the first object is
 * made, so a bad file leaves through fail with nothing built. The templates a file defines go into
 * the world's SceneTemplates, from which spawns copy them later.
 */
#include "platform/scene/scene_file.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/canvas/canvas_controls.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file_parts.h"

namespace engine {

// With an entry of "/objects/3" the line reads "a.json: /objects/3: problem"; without one it is
// "a.json: problem".
std::string SceneFileError::line() const {
  return file + ": " + printable(entry.empty() ? problem : entry + ": " + problem);
}

namespace {

using scene_file::Document;
using scene_file::ObjectEntry;

// An absent value leaves what the object already has, which for a copy is its template's pose.
void setPose(GameObject& o, const ObjectEntry& entry) {
  if (entry.position) o.transform().setLocalPosition(*entry.position);
  if (entry.rotation) o.transform().setLocalRotation(Quat::euler(*entry.rotation));
  if (entry.scale) o.transform().setLocalScale(*entry.scale);
}

/// Makes the object, its components and its children; references are set afterwards.
GameObject& build(World& world, ObjectEntry& entry, GameObject* parent) {
  GameObject* o;
  if (entry.copyOf) {
    o = &world.instantiate(*entry.copyOf->made, parent);
    o->name = entry.name;
    // The template's pose is set first and setPose then overrides parts of it: a copy that gives
    // only a position keeps the template's rotation and scale.
    o->transform().setLocalPosition(entry.copyOf->made->transform().localPosition());
    o->transform().setLocalRotation(entry.copyOf->made->transform().localRotation());
    o->transform().setLocalScale(entry.copyOf->made->transform().localScale());
  } else {
    o = &world.createObject(entry.name, parent);
    o->tag = entry.tag;
    o->layer = entry.layer;
  }
  entry.made = o;
  setPose(*o, entry);
  for (auto& c : entry.components) {
    // The entry gives up c.made here, so link reaches the component through c.attached.
    Component& attached = o->attach(std::move(c.made));
    attached.setEnabled(c.enabled);
    c.attached = &attached;
  }
  for (ObjectEntry& child : entry.children) build(world, child, o);
  if (!entry.active) o->setActive(false);
  return *o;
}

// Runs after the whole list is built, since a reference may name an object that comes later in the
// file. Component references are not handled here: the checker has already set them.
void link(ObjectEntry& entry) {
  for (auto& c : entry.components) {
    for (const auto& r : c.objectRefs) {
      Value target(r.target ? r.target->made : nullptr);
      if (r.append)
        r.field->append(*c.attached, target);
      else
        r.field->set(*c.attached, target);
    }
    if (!c.onClick.empty()) {
      // The cast holds because the checker refuses onClick on anything but a Button.
      auto& button = static_cast<Button&>(*c.attached);
      for (const auto& b : c.onClick) button.bind(*b.target->components[b.component].attached, b.operation, b.argument);
    }
  }
  for (ObjectEntry& child : entry.children) link(child);
}

SceneFileLoad fail(World& world, SceneFileError error) {
  world.log().write("scene", error.line());
  return {{}, std::move(error)};
}

/// Builds a checked document into the world.
SceneFileLoad buildDocument(World& world, Document& doc) {
  SceneFileLoad load;
  world.beginBuild();
  if (!doc.templates.empty()) {
    // The originals stay hidden: only their copies take part.
    GameObject& root = world.createObject("Templates");
    root.setActive(false);
    // The hidden root goes first: a file with two templates and three objects returns four roots.
    load.roots.push_back(&root);
    for (ObjectEntry& t : doc.templates) build(world, t, &root);
    // Linked before the objects are built: the file's copies of a template copy its references.
    for (ObjectEntry& t : doc.templates) link(t);
  }
  for (ObjectEntry& o : doc.objects) load.roots.push_back(&build(world, o, nullptr));
  for (ObjectEntry& o : doc.objects) link(o);
  SceneTemplates& templates = sceneTemplates(world);
  for (ObjectEntry& t : doc.templates) templates.add(t.name, *t.made);
  world.endBuild();
  return load;
}

/// The file's text, or why it cannot be had.
std::optional<SceneFileError> readText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return SceneFileError{path, {}, "cannot open the file"};
  // In one read where the size is known (a city's file is read in a browser frame).
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the position cannot be had, so such a stream takes the else branch, as an
  // empty file does.
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0 && in) {
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), size);
    if (in.gcount() == size) return std::nullopt;
    if (in.bad()) return SceneFileError{path, {}, "cannot read the file"};
    // Keeps what did arrive: if 80 of 100 bytes came, the text is cut to 80 and whatever follows
    // is appended below.
    out.resize(static_cast<size_t>(in.gcount()));
    in.clear();
  } else {
    out.clear();
    // A failed seek leaves the stream in a failed state, in which the next seekg would do nothing.
    in.clear();
    in.seekg(0, std::ios::beg);
  }
  // The size was unknown or the file changed: the rest as it comes.
  std::ostringstream rest;
  rest << in.rdbuf();
  if (in.bad()) return SceneFileError{path, {}, "cannot read the file"};
  out += std::move(rest).str();
  return std::nullopt;
}

}  // namespace

SceneFileLoad loadSceneText(World& world, std::string_view text, const std::string& name,
                            const std::vector<std::string>& lookedUp) {
  Document doc;
  if (auto error = scene_file::check(text, name, doc, lookedUp)) return fail(world, std::move(*error));
  return buildDocument(world, doc);
}

SceneFileLoad loadSceneFile(World& world, const std::string& path, const std::vector<std::string>& lookedUp) {
  std::string text;
  if (auto error = readText(path, text)) return fail(world, std::move(*error));
  return loadSceneText(world, text, path, lookedUp);
}

SceneFilePreparation::SceneFilePreparation(std::string path, std::vector<std::string> lookedUp)
    : path_(std::move(path)), lookedUp_(std::move(lookedUp)) {}

// Defined here because the header only declares Checking, and unique_ptr needs the full type to
// delete it.
SceneFilePreparation::~SceneFilePreparation() = default;

// The first call reads the whole file as one piece; later calls each advance the check. Calls
// after the end just return true.
bool SceneFilePreparation::stepOnce() {
  if (error_ || (checking_ && checking_->done())) return true;
  if (!checking_) {
    std::string text;
    if ((error_ = readText(path_, text))) return true;
    checking_ = std::make_unique<scene_file::Checking>(std::move(text), path_, lookedUp_);
    return false;
  }
  return checking_->stepOnce();
}

// The budget is in seconds and is tested after each piece, so a call does at least one piece, even
// with a budget of 0, and may overrun by the length of the last one.
bool SceneFilePreparation::step(double budget) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!stepOnce())
    if (std::chrono::duration<double>(Clock::now() - start).count() >= budget) return false;
  return true;
}

// A failed read also counts as finished and gives 1.
float SceneFilePreparation::progress() const {
  if (done()) return 1;
  return checking_ ? checking_->progress() : 0;
}

bool SceneFilePreparation::done() const { return error_ || (checking_ && checking_->done()); }

SceneFileLoad buildSceneFile(World& world, SceneFilePreparation& prepared) {
  while (!prepared.stepOnce()) {
  }
  // The first build moves the components out of the document, so a second would have none to
  // attach.
  if (prepared.built_) return fail(world, {prepared.path_, {}, "the prepared file was built already"});
  prepared.built_ = true;
  if (prepared.error_) return fail(world, *prepared.error_);
  if (prepared.checking_->error) return fail(world, *prepared.checking_->error);
  return buildDocument(world, prepared.checking_->doc);
}

// Null means either an unknown name or an original that has since been destroyed, as the Ref then
// reads as null.
GameObject* SceneTemplates::find(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* SceneTemplates::spawn(World& world, std::string_view name, Vec3 position, Quat rotation) {
  GameObject* original = find(name);
  return original ? &world.instantiate(*original, position, rotation) : nullptr;
}

void SceneTemplates::add(std::string name, GameObject& original) {
  // A later file's template of the same name replaces the earlier one.
  templates_.insert_or_assign(std::move(name), Ref<GameObject>(&original));
}

SceneTemplates& sceneTemplates(World& world) {
  if (auto* t = world.system<SceneTemplates>()) return *t;
  return world.addSystem(std::make_unique<SceneTemplates>());
}

// In a world without a template list, the lookup adds an empty one and ends in the same log line
// as an unknown name.
GameObject* spawnTemplate(World& world, std::string_view name, Vec3 position, Quat rotation) {
  GameObject* copy = sceneTemplates(world).spawn(world, name, position, rotation);
  if (!copy) world.log().write("scene", "no template called '" + std::string(name) + "'");
  return copy;
}

}  // namespace engine
