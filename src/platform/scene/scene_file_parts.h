#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/scene/scene_file.h"

// The checked content of a scene file, between reading it and building it (scene_file*.cpp only).
namespace engine::scene_file {

struct ObjectEntry;

/// A reference field set once the objects exist.
struct ObjectRefEntry {
  const FieldInfo* field = nullptr;
  const ObjectEntry* target = nullptr;  // null: the field is cleared
  bool append = false;                  // a list field: the target is added to it
};

struct BindingEntry {
  const ObjectEntry* target = nullptr;
  size_t component = 0;  // index into the target's components
  std::string operation;
  Value argument;
};

struct ComponentEntry {
  std::unique_ptr<Component> made;  // fields already set, not yet on any object
  Component* attached = nullptr;    // `made`, once building moved it onto its object
  bool enabled = true;
  std::vector<ObjectRefEntry> objectRefs;
  std::vector<BindingEntry> onClick;
};

struct ObjectEntry {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  std::optional<Vec3> position, rotation, scale;  // rotation in Euler degrees; unset: the default (or the template's)
  std::vector<ComponentEntry> components;
  std::vector<ObjectEntry> children;
  const ObjectEntry* copyOf = nullptr;  // a copy of this template
  mutable GameObject* made = nullptr;  // set while building
};

struct Document {
  std::vector<ObjectEntry> templates;
  std::vector<ObjectEntry> objects;
};

/// The reading and checking of one file's text a piece at a time: the parse, the placed files,
/// the header and templates, then each top-level object, then the references.
class Checking {
 public:
  Checking(std::string text, std::string file, std::vector<std::string> lookedUp);
  ~Checking();
  /// Does the next piece; true once all is done (`error` then tells whether the file failed).
  bool stepOnce();
  bool done() const { return stage_ == Stage::Done; }
  /// About how much is done, 0 to 1: the parse counts for a third, the objects for the rest.
  float progress() const;
  Document doc;  // what was read; empty when `error` is set
  std::optional<SceneFileError> error;

 private:
  struct Parts;
  enum class Stage { Parse, Place, Begin, Objects, Done };
  std::string text_;
  std::string file_;
  std::vector<std::string> lookedUp_;
  std::unique_ptr<Parts> parts_;
  Stage stage_ = Stage::Parse;
};

/// Reads and checks a whole file with the files it places, and that it holds every path of
/// `lookedUp`; the error names the first fault found.
std::optional<SceneFileError> check(std::string_view text, const std::string& file, Document& out,
                                    const std::vector<std::string>& lookedUp);

}  // namespace engine::scene_file
