#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A scene's preparation done a slice at a time on the main thread, where a load is spread over
/// frames (a build without threads).
class ScenePreparation {
 public:
  virtual ~ScenePreparation() = default;
  /// Does some of the work, about `budget` seconds of it (at least one piece); true once all is done.
  virtual bool step(double budget) = 0;
  /// How much of the work is done, 0 to 1, for a loading bar.
  virtual float progress() const { return 0; }
};

/// One scene of the build order: how to make its content.
struct SceneEntry {
  std::string name;
  /// Work that may run away from the main thread before the scene is built (meshes, navigation
  /// data); its result is handed to `build`. May be empty.
  std::function<std::shared_ptr<void>()> prepare;
  /// Creates the scene's objects and components in `world` (main thread).
  std::function<void(World&, std::shared_ptr<void> prepared)> build;
  /// Used instead of `prepare` by a world that spreads loads over frames (see
  /// World::setLoadSliceBudget): stepped once a frame, then handed to `build` as its `prepared`.
  /// May be empty; elsewhere `build` gets what `prepare` made.
  std::function<std::shared_ptr<ScenePreparation>()> prepareInSlices = {};
};

/// The scenes in build order.
class SceneCatalogue {
 public:
  int add(SceneEntry entry);
  int size() const { return static_cast<int>(entries_.size()); }
  const SceneEntry* at(int index) const;
  /// Build index of the scene called `name`, if there is one.
  std::optional<int> indexOf(std::string_view name) const;
  /// A scene by name or by build index written in decimal.
  std::optional<int> resolve(std::string_view nameOrIndex) const;

 private:
  std::vector<SceneEntry> entries_;
};

/// An asynchronous scene load, polled once per frame. Progress climbs to 0.9 while the scene is
/// prepared; activation waits until `allowSceneActivation` is set, and the load is done once the
/// scene has replaced the current one.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  int sceneIndex() const { return index_; }

 private:
  friend class World;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool prepared_ = false;
  bool cancelled_ = false;
  std::future<std::shared_ptr<void>> work_;
  std::shared_ptr<ScenePreparation> slices_;  // stepped a frame at a time instead of `work_`
  std::shared_ptr<void> result_;
};

}  // namespace engine
