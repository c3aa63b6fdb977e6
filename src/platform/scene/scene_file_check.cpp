#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/canvas/canvas_controls.h"
#include "platform/graphics/mesh.h"
#include "platform/scene/scene_file_parts.h"
#include "platform/scene/scene_file_place.h"
#include "platform/scene/scene_file_values.h"

// Reading a scene file into a Document: every name, value and reference is checked here, so that
// building it afterwards cannot fail.
namespace engine::scene_file {

namespace {

class Checker {
 public:
  explicit Checker(Document& doc) : doc_(doc) {}

  /// The file's header and its templates; the objects follow with readNextObject, one a call.
  void begin(const Json& root) {
    expect(root.is_object(), root, "", "an object at the top");
    onlyKeys(root, "", {"version", "templates", "objects"});
    const Json& version = need(root, "", "version");
    if (!version.is_number_integer() || version.get<int64_t>() != kSceneFileVersion)
      fail("/version", "version " + version.dump() + " is not supported (this build reads " +
                           std::to_string(kSceneFileVersion) + ")");
    // Templates first, so that the objects may copy them whatever the order of the keys.
    if (auto it = root.find("templates"); it != root.end()) readList(*it, "/templates", doc_.templates, true, 1);
    for (size_t i = 0; i < doc_.templates.size(); ++i)
      if (!templates_.emplace(doc_.templates[i].name, &doc_.templates[i]).second)
        fail("/templates/" + std::to_string(i), "a second template called " + inQuotes(doc_.templates[i].name));
    if (auto it = root.find("objects"); it != root.end()) {
      startList(*it, "/objects", doc_.objects);
      objects = &*it;
      open_.push_back({objects, "/objects", &doc_.objects, 0, 1});
    }
  }

  /// The top-level objects once begin has run; null when the file has none.
  const Json* objects = nullptr;
  /// How many of them were begun.
  size_t objectsBegun() const { return open_.empty() ? (objects ? objects->size() : 0) : open_.front().next; }

  /// Reads the next object in the order readList takes them (an object, then its children): its
  /// own values and components, not its children. False once every object is read.
  bool readNextObject() {
    while (!open_.empty() && open_.back().next == open_.back().list->size()) open_.pop_back();
    if (open_.empty()) return false;
    OpenList& top = open_.back();
    size_t i = top.next++;
    std::string entry = top.at + "/" + std::to_string(i);
    int depth = top.depth;
    if (depth > kMaxSceneFileDepth)
      fail(entry, "objects nested more than " + std::to_string(kMaxSceneFileDepth) + " deep");
    if (++objects_ > kMaxSceneFileObjects) fail(entry, tooMany());
    ObjectEntry& o = top.out->emplace_back();
    if (const Json* children = readOwn((*top.list)[i], entry, o, false, depth)) {
      startList(*children, entry + "/children", o.children);
      open_.push_back({children, entry + "/children", &o.children, 0, depth + 1});  // `top` is gone now
    }
    return true;
  }

  /// Resolves the references once every object is read.
  void finish() { resolve(); }

  /// The object at `path` of the file, or null.
  const ObjectEntry* lookUp(std::string_view path) { return findObject(path); }

 private:
  struct PendingRef {
    ComponentEntry* owner;
    const FieldInfo* field;
    std::string path;       // an object of the file, or a template's name when `isTemplate`
    std::string component;  // a component reference: the class on the object
    bool isTemplate = false;
    bool fromTemplate = false;  // the owner is part of a template
    std::string at;
    bool append = false;  // an entry of a list field
  };
  struct PendingBinding {
    ComponentEntry* owner;
    std::string path, className, operation;
    const Json* argument;
    bool fromTemplate;
    std::string at;
  };

  /// The objects of a list at `depth` (1 for the file's top-level lists).
  void readList(const Json& list, const std::string& at, std::vector<ObjectEntry>& out, bool templates, int depth) {
    startList(list, at, out);
    for (size_t i = 0; i < list.size(); ++i) readEntry(list, at, out, i, templates, depth);
  }

  void startList(const Json& list, const std::string& at, std::vector<ObjectEntry>& out) {
    expect(list.is_array(), list, at, "a list of objects");
    out.reserve(list.size());  // entries are pointed at once read: no reallocation
  }

  void readEntry(const Json& list, const std::string& at, std::vector<ObjectEntry>& out, size_t i, bool templates,
                 int depth) {
    std::string entry = at + "/" + std::to_string(i);
    // Checked before the entry is read: building, linking and freeing an object each recurse
    // into its children, and a file the size of a real city must stay quick to refuse.
    if (depth > kMaxSceneFileDepth)
      fail(entry, "objects nested more than " + std::to_string(kMaxSceneFileDepth) + " deep");
    if (++objects_ > kMaxSceneFileObjects) fail(entry, tooMany());
    readObject(list[i], entry, out.emplace_back(), templates, depth);
  }

  void readObject(const Json& j, const std::string& at, ObjectEntry& o, bool inTemplate, int depth) {
    if (const Json* children = readOwn(j, at, o, inTemplate, depth))
      readList(*children, at + "/children", o.children, inTemplate, depth + 1);
  }

  /// An object's own values and components; its children's list, if it has one, is left to the caller.
  const Json* readOwn(const Json& j, const std::string& at, ObjectEntry& o, bool inTemplate, int depth) {
    expect(j.is_object(), j, at, "an object");
    onlyKeys(j, at, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
                     "template"});
    if (auto it = j.find("template"); it != j.end()) {
      if (inTemplate) fail(at + "/template", "a template cannot hold a copy of a template");
      std::string name = readString(*it, at + "/template");
      o.copyOf = findTemplate(name);
      if (!o.copyOf) fail(at + "/template", "unknown template " + inQuotes(name));
      // A copy makes all of its template's objects.
      objects_ += sizeOf(*o.copyOf) - 1;
      if (objects_ > kMaxSceneFileObjects) fail(at, tooMany());
      for (const char* key : {"tag", "layer", "components", "children"})
        if (j.contains(key)) fail(at + "/" + key, "a copy of a template takes only a name, a pose and an active flag");
      o.name = o.copyOf->name;
      o.tag = o.copyOf->tag;
      o.layer = o.copyOf->layer;
    }
    if (auto it = j.find("name"); it != j.end()) o.name = readString(*it, at + "/name");
    else if (!o.copyOf) fail(at, "missing \"name\"");
    if (auto it = j.find("tag"); it != j.end()) o.tag = readString(*it, at + "/tag");
    if (auto it = j.find("layer"); it != j.end()) {
      o.layer = readInt(*it, at + "/layer");
      if (o.layer < 0 || o.layer > 31) fail(at + "/layer", "layer " + std::to_string(o.layer) + " is not in 0..31");
    }
    if (auto it = j.find("active"); it != j.end()) {
      expect(it->is_boolean(), *it, at + "/active", "a bool");
      o.active = it->get<bool>();
    }
    if (auto it = j.find("position"); it != j.end()) o.position = readVector(*it, at + "/position");
    if (auto it = j.find("rotation"); it != j.end()) o.rotation = readVector(*it, at + "/rotation");
    if (auto it = j.find("scale"); it != j.end()) o.scale = readVector(*it, at + "/scale");
    if (auto it = j.find("components"); it != j.end()) {
      expect(it->is_array(), *it, at + "/components", "a list of components");
      o.components.reserve(it->size());
      for (size_t i = 0; i < it->size(); ++i)
        readComponent((*it)[i], at + "/components/" + std::to_string(i), o.components.emplace_back(), inTemplate);
    }
    if (auto it = j.find("children"); it != j.end()) return &*it;
    return nullptr;
  }

  void readComponent(const Json& j, const std::string& at, ComponentEntry& c, bool inTemplate) {
    expect(j.is_object(), j, at, "a component");
    onlyKeys(j, at, {"class", "enabled", "fields", "onClick"});
    std::string className = readString(need(j, at, "class"), at + "/class");
    const ClassInfo* info = ClassRegistry::get().byName(className);
    if (!info) fail(at + "/class", "unknown class " + inQuotes(className));
    if (!info->create) fail(at + "/class", "class " + inQuotes(className) + " cannot be made from a scene file");
    c.made = info->create();
    if (auto it = j.find("enabled"); it != j.end()) {
      expect(it->is_boolean(), *it, at + "/enabled", "a bool");
      c.enabled = it->get<bool>();
    }
    if (auto it = j.find("fields"); it != j.end()) {
      expect(it->is_object(), *it, at + "/fields", "an object of fields");
      for (const auto& [name, value] : it->items())
        readField(*info, c, name, value, at + "/fields/" + name, inTemplate);
    }
    if (auto it = j.find("onClick"); it != j.end()) {
      if (!dynamic_cast<Button*>(c.made.get())) fail(at + "/onClick", "only a Button takes onClick");
      expect(it->is_array(), *it, at + "/onClick", "a list of bindings");
      for (size_t i = 0; i < it->size(); ++i)
        readBinding((*it)[i], at + "/onClick/" + std::to_string(i), c, inTemplate);
    }
  }

  void readField(const ClassInfo& info, ComponentEntry& c, const std::string& name, const Json& j, const std::string& at,
                 bool inTemplate) {
    const FieldInfo* field = info.field(name);
    if (!field) fail(at, "unknown field " + inQuotes(name) + " of class " + inQuotes(info.name));
    if (field->kind == ValueKind::List) {
      if (!field->append) fail(at, "field " + inQuotes(name) + " cannot be set from a scene file");
      bool references = field->element == ValueKind::Object || field->element == ValueKind::ComponentRef;
      expect(j.is_array(), j, at, references ? "a list of references" : "a list");
      for (size_t i = 0; i < j.size(); ++i) {
        std::string entry = at + "/" + std::to_string(i);
        if (references) readReference(*field, field->element, c, j[i], entry, inTemplate, true);
        else if (!field->append(*c.made, readPlain(field->element, j[i], entry)))
          fail(entry, "the value does not fit field " + inQuotes(name));
      }
      return;
    }
    bool reference = field->kind == ValueKind::Object || field->kind == ValueKind::ComponentRef;
    if (!reference) {
      Value value = readPlain(field->kind, j, at);
      if (field->names == NameKind::Mesh) {
        const std::string& mesh = std::get<std::string>(value);
        if (!mesh.empty() && !MeshLibrary::global().contains(mesh)) fail(at, "unknown mesh " + inQuotes(mesh));
      }
      if (!field->set(*c.made, value)) fail(at, "the value does not fit field " + inQuotes(name));
      return;
    }
    if (j.is_null()) {
      if (field->kind == ValueKind::Object) c.objectRefs.push_back({field, nullptr});
      else field->set(*c.made, Value{});
      return;
    }
    readReference(*field, field->kind, c, j, at, inTemplate, false);
  }

  /// One reference, to an object (or template) or to a component of an object.
  void readReference(const FieldInfo& field, ValueKind kind, ComponentEntry& c, const Json& j, const std::string& at,
                     bool inTemplate, bool append) {
    expect(j.is_object(), j, at, kindName(kind));
    PendingRef ref{&c, &field, {}, {}, false, inTemplate, at, append};
    if (kind == ValueKind::Object) {
      onlyKeys(j, at, {"object", "template"});
      if (j.size() != 1) fail(at, "expected {\"object\": PATH} or {\"template\": NAME}");
      ref.isTemplate = j.contains("template");
      ref.path = readString(ref.isTemplate ? j["template"] : j["object"], at + (ref.isTemplate ? "/template" : "/object"));
    } else {
      onlyKeys(j, at, {"object", "component"});
      ref.path = readString(need(j, at, "object"), at + "/object");
      ref.component = readString(need(j, at, "component"), at + "/component");
    }
    refs_.push_back(std::move(ref));
  }

  void readBinding(const Json& j, const std::string& at, ComponentEntry& c, bool inTemplate) {
    expect(j.is_object(), j, at, "a binding");
    onlyKeys(j, at, {"target", "class", "operation", "argument"});
    PendingBinding b{&c, readString(need(j, at, "target"), at + "/target"), readString(need(j, at, "class"), at + "/class"),
                     readString(need(j, at, "operation"), at + "/operation"), nullptr, inTemplate, at};
    if (auto it = j.find("argument"); it != j.end()) b.argument = &*it;
    bindings_.push_back(std::move(b));
  }

  static std::string tooMany() { return "more than " + std::to_string(kMaxSceneFileObjects) + " objects in one file"; }

  /// How many objects `o` makes with its children (nested at most kMaxSceneFileDepth deep).
  static long long sizeOf(const ObjectEntry& o) {
    long long n = 1;
    for (const ObjectEntry& child : o.children) n += sizeOf(child);
    return n;
  }

  const ObjectEntry* findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
  }

  /// The first object called `name` in `level`, as a walk along the list would find it. Each
  /// list is indexed on its first lookup, so that resolving a city's references stays linear.
  const ObjectEntry* named(const std::vector<ObjectEntry>& level, std::string_view name) {
    auto [index, fresh] = levels_.try_emplace(&level);
    if (fresh)
      for (const ObjectEntry& o : level) index->second.emplace(o.name, &o);  // the first of a name stays
    auto it = index->second.find(name);
    return it == index->second.end() ? nullptr : it->second;
  }

  /// The object at `path`; "Templates/Name/..." reaches into a template, as in the world.
  const ObjectEntry* findObject(std::string_view path) {
    const std::vector<ObjectEntry>* level = &doc_.objects;
    constexpr std::string_view kTemplates = "Templates/";
    if (!doc_.templates.empty() && path.starts_with(kTemplates)) {
      level = &doc_.templates;
      path.remove_prefix(kTemplates.size());
    }
    const ObjectEntry* at = nullptr;
    while (true) {
      size_t slash = path.find('/');
      at = named(*level, path.substr(0, slash));
      if (!at || slash == std::string_view::npos) return at;
      level = &at->children;
      path = path.substr(slash + 1);
    }
  }

  /// The index of the first component of class `className` on `o`.
  static std::optional<size_t> componentOf(const ObjectEntry& o, std::string_view className) {
    for (size_t i = 0; i < o.components.size(); ++i)
      if (const ClassInfo* info = ClassRegistry::get().of(*o.components[i].made); info && info->name == className) return i;
    return std::nullopt;
  }

  /// A template stands on its own (its copies are made before the scene's objects exist), so
  /// what it refers to must be part of a template too.
  const ObjectEntry& target(const std::string& path, const std::string& at, bool fromTemplate) {
    const ObjectEntry* o = findObject(path);
    if (!o) fail(at, "unknown reference: no object " + inQuotes(path) + " in this file");
    if (fromTemplate && !path.starts_with("Templates/"))
      fail(at, "a template may refer only to templates, not to " + inQuotes(path));
    return *o;
  }

  void resolve() {
    for (PendingRef& r : refs_) {
      if (r.isTemplate) {
        const ObjectEntry* t = findTemplate(r.path);
        if (!t) fail(r.at + "/template", "unknown template " + inQuotes(r.path));
        r.owner->objectRefs.push_back({r.field, t, r.append});
        continue;
      }
      const ObjectEntry& o = target(r.path, r.at + "/object", r.fromTemplate);
      if (r.component.empty()) {
        r.owner->objectRefs.push_back({r.field, &o, r.append});
        continue;
      }
      auto index = componentOf(o, r.component);
      if (!index) fail(r.at + "/component", "unknown reference: " + inQuotes(r.path) + " has no " + r.component);
      Value made(o.components[*index].made.get());
      if (!(r.append ? r.field->append(*r.owner->made, made) : r.field->set(*r.owner->made, made)))
        fail(r.at, "a " + r.component + " does not fit field " + inQuotes(r.field->name));
    }
    for (PendingBinding& b : bindings_) {
      const ObjectEntry& o = target(b.path, b.at + "/target", b.fromTemplate);
      auto index = componentOf(o, b.className);
      if (!index) fail(b.at + "/class", "unknown reference: " + inQuotes(b.path) + " has no " + b.className);
      const OperationInfo* op = ClassRegistry::get().byName(b.className)->operation(b.operation);
      if (!op) fail(b.at + "/operation", "class " + inQuotes(b.className) + " has no operation " + inQuotes(b.operation));
      Value argument;
      if (b.argument) {
        if (op->argument == ValueKind::None) fail(b.at + "/argument", "operation " + inQuotes(b.operation) + " takes no argument");
        argument = readPlain(op->argument, *b.argument, b.at + "/argument");
      }
      b.owner->onClick.push_back({&o, *index, b.operation, std::move(argument)});
    }
  }

  Document& doc_;
  std::vector<PendingRef> refs_;
  std::vector<PendingBinding> bindings_;
  std::map<std::string, const ObjectEntry*, std::less<>> templates_;  // by name, once all are read
  std::unordered_map<const std::vector<ObjectEntry>*, std::unordered_map<std::string_view, const ObjectEntry*>> levels_;
  struct OpenList {
    const Json* list;
    std::string at;
    std::vector<ObjectEntry>* out;
    size_t next;  // the next entry to read
    int depth;
  };
  std::vector<OpenList> open_;  // the object lists being read by readNextObject, the top-level one first
  long long objects_ = 0;  // made by what was read so far: templates, children and copies included
};

}  // namespace

struct Checking::Parts {
  Json root;
  Placed placed;
  std::unique_ptr<Checker> checker;
};

Checking::Checking(std::string text, std::string file, std::vector<std::string> lookedUp)
    : text_(std::move(text)), file_(std::move(file)), lookedUp_(std::move(lookedUp)), parts_(std::make_unique<Parts>()) {}

Checking::~Checking() = default;

float Checking::progress() const {
  if (stage_ == Stage::Done) return 1;
  if (stage_ != Stage::Objects || !parts_->checker || !parts_->checker->objects) return stage_ == Stage::Parse ? 0 : 1.0f / 3;
  const size_t all = parts_->checker->objects->size();
  return (1 + 2 * static_cast<float>(parts_->checker->objectsBegun()) / static_cast<float>(std::max<size_t>(all, 1))) / 3;
}

bool Checking::stepOnce() {
  if (stage_ == Stage::Done) return true;
  try {
    switch (stage_) {
      case Stage::Parse:
        if ((error = parseJson(text_, file_, parts_->root))) break;
        text_ = {};
        stage_ = Stage::Place;
        return false;
      case Stage::Place:
        if ((error = placeScenes(parts_->root, file_, parts_->placed))) break;
        stage_ = Stage::Begin;
        return false;
      case Stage::Begin:
        parts_->checker = std::make_unique<Checker>(doc);
        parts_->checker->begin(parts_->root);
        stage_ = Stage::Objects;
        return false;
      case Stage::Objects: {
        if (parts_->checker->readNextObject()) return false;
        parts_->checker->finish();
        for (const std::string& path : lookedUp_)
          if (!parts_->checker->lookUp(path)) fail("", "no object " + inQuotes(path) + ", which the game looks up");
        break;
      }
      case Stage::Done:
        break;
    }
  } catch (const Fault& f) {
    error = parts_->placed.where(file_, f.entry, f.problem);
  }
  if (error) doc = {};
  stage_ = Stage::Done;
  parts_.reset();  // the JSON and the checker's look-ups are no longer needed
  return true;
}

std::optional<SceneFileError> check(std::string_view text, const std::string& file, Document& out,
                                    const std::vector<std::string>& lookedUp) {
  Checking checking{std::string(text), file, lookedUp};
  while (!checking.stepOnce()) {
  }
  out = std::move(checking.doc);
  return std::move(checking.error);
}

}  // namespace engine::scene_file
