#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/scene/scenes.h"

// Scenes and templates as data. A scene file is JSON:
//
//   { "version": 1,
//     "templates": [ OBJECT, ... ],     copied by name at run time, kept under a hidden "Templates"
//     "objects":   [ OBJECT, ... ] }    the scene's top-level objects, in hierarchy order
//
//   A placement { "scene": "Shared.json" } in place of an OBJECT of either list stands for the
//   entries of that list in the named file (a path from this file's folder); a file placed among
//   the objects brings its templates too. Placed files may place others, kMaxScenePlacementDepth deep.
//
//   OBJECT     { "name": "Crate", "tag": "Untagged", "layer": 0, "active": true,
//                "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                "components": [ COMPONENT, ... ], "children": [ OBJECT, ... ] }
//              or a copy of a template: { "template": "Name", "name": ..., "position": ..., ... }
//   COMPONENT  { "class": "BoxCollider", "enabled": true, "fields": { "size": [1, 2, 1], ... },
//                "onClick": [ { "target": "Player", "class": "DinoController", "operation": "Die",
//                               "argument": 1 } ] }          (onClick: Buttons only)
//   values     bool, int, float, string (a mesh name where the field names one; a name of the
//              enumeration where it is one, "TopLeft"), [x, y, z], [x, y] (a 2-vector),
//              [r, g, b] or [r, g, b, a] (a colour), [x, y, width, height] (a rectangle),
//              null, { "object": "Root/Child" }, { "template": "Name" },
//              { "object": "Root/Child", "component": "Camera" }, and lists of any one of them
//
// Paths name the file's own objects from a top-level one ("Templates/Name/Child" inside a
// template; a copy of the template then refers to its own part). Everything is checked before anything
// is made, so a file either loads whole or leaves the world as it was.
namespace engine {

/// The scene file format this build reads.
inline constexpr int kSceneFileVersion = 1;
/// Limits that keep a hostile file from exhausting the stack or the machine: how deep objects
/// nest ("children" in "children"; a city nests 3 deep), how many objects one file holds
/// (templates and children included; a city holds about 2,600), and how deep the JSON's lists
/// and objects nest anywhere (a city's reach 11).
inline constexpr int kMaxSceneFileDepth = 32;
inline constexpr int kMaxSceneFileObjects = 100000;
inline constexpr int kMaxJsonDepth = 128;
/// How deep scene files may place scene files (a city places its templates: 1).
inline constexpr int kMaxScenePlacementDepth = 8;

/// Why a scene file did not load.
struct SceneFileError {
  std::string file;
  std::string entry;    // JSON pointer of the faulty entry ("/objects/3/fields/Speed"); empty for the file
  std::string problem;
  /// One line: "file: entry: problem".
  std::string line() const;
};

/// What loading a scene file made: its new top-level objects (the hidden "Templates" root first
/// when it defines templates); nothing at all when `error` is set.
struct SceneFileLoad {
  std::vector<GameObject*> roots;
  std::optional<SceneFileError> error;
  bool ok() const { return !error; }
};

/// Reads, checks and builds the scene file at `path` into `world`. `lookedUp` names the objects
/// that the caller will find by path ("Stands/Dino", "Templates/Animal/Head"): a file without one
/// of them does not load. A failure is logged under "scene:" and leaves the world untouched. Call
/// it while building a scene or between frames; what it makes wakes with the rest of the scene.
SceneFileLoad loadSceneFile(World& world, const std::string& path, const std::vector<std::string>& lookedUp = {});
/// As loadSceneFile, from text; `name` stands for the file in errors and places files from its folder.
SceneFileLoad loadSceneText(World& world, std::string_view text, const std::string& name,
                            const std::vector<std::string>& lookedUp = {});

namespace scene_file {
class Checking;
}

/// A scene file read and checked a piece at a time, built later by buildSceneFile: for a world
/// that spreads a scene load over frames (World::setLoadSliceBudget). It needs no world.
class SceneFilePreparation final : public ScenePreparation {
 public:
  explicit SceneFilePreparation(std::string path, std::vector<std::string> lookedUp = {});
  ~SceneFilePreparation() override;
  /// Does the next piece of the reading and checking (the read, the parse, one top-level
  /// object...); true once all is done.
  bool stepOnce();
  bool step(double budget) override;
  bool done() const;
  float progress() const override;
  const std::string& path() const { return path_; }

 private:
  friend SceneFileLoad buildSceneFile(World& world, SceneFilePreparation& prepared);
  std::string path_;
  std::vector<std::string> lookedUp_;
  std::unique_ptr<scene_file::Checking> checking_;  // once the file is read
  std::optional<SceneFileError> error_;             // the file could not be read
  bool built_ = false;
};

/// Builds a prepared file into `world` exactly as loadSceneFile would, finishing what is left of
/// its preparation first. A failure is logged under "scene:" and leaves the world untouched; a
/// preparation builds once.
SceneFileLoad buildSceneFile(World& world, SceneFilePreparation& prepared);

/// The templates defined by the scene files loaded so far, by name. A template goes when its
/// scene is unloaded.
class SceneTemplates final : public System {
 public:
  /// The template's hidden original, or null when no loaded file defines `name`.
  GameObject* find(std::string_view name) const;
  /// A copy of the template at the top of the hierarchy, shown; null for an unknown name.
  GameObject* spawn(World& world, std::string_view name, Vec3 position, Quat rotation = {});
  void add(std::string name, GameObject& original);

 private:
  std::map<std::string, Ref<GameObject>, std::less<>> templates_;  // a gone original reads as null
};

/// The world's template list, added when it has none.
SceneTemplates& sceneTemplates(World& world);
/// Spawns the template called `name`, logging under "scene:" when there is none.
GameObject* spawnTemplate(World& world, std::string_view name, Vec3 position, Quat rotation = {});

}  // namespace engine
