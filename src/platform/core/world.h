#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_costs.h"
#include "platform/core/hook_list.h"
#include "platform/canvas/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/run_state.h"
#include "platform/scene/scenes.h"
#include "platform/core/scheduler.h"
#include "platform/store/store.h"
#include "platform/core/time.h"

namespace engine {

/// A facility that takes part in the frame (physics, tweens, audio, navigation). Hooks run in
/// this order within a frame; each is a no-op by default.
class System {
 public:
  virtual ~System() = default;
  /// After input, before anything else of the frame.
  virtual void beginFrame(World& world) {}
  /// Once per physics step, after the components' fixedUpdate.
  virtual void fixedStep(World& world, float dt) {}
  /// After the components' update.
  virtual void update(World& world) {}
  /// After the components' lateUpdate.
  virtual void lateUpdate(World& world) {}
  /// Before the current scene's objects are destroyed by a scene load.
  virtual void sceneUnloading(World& world) {}
  /// After a new scene was built and woken.
  virtual void sceneLoaded(World& world) {}
  /// Work a scene load left for the frames after it (see World::setLoadSliceBudget): does about
  /// `budget` seconds of it; true while some is left. Frames are held until none is.
  virtual bool settle(World& world, double budget) { return false; }
  /// A name ("navigation") under which the frame costs report this facility's own share of
  /// the frame; empty for none.
  virtual std::string_view costName() const { return {}; }
};

/// Everything one run of the game has: objects, clocks, facilities and the scene loader.
class World {
 public:
  World(std::unique_ptr<KeyValueStore> store, SceneCatalogue catalogue, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  KeyValueStore& store() { return *store_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  const SceneCatalogue& catalogue() const { return catalogue_; }
  /// The game's run-wide values of this world, made fresh with it.
  RunState& runState() { return runState_; }
  /// Points the game's run-wide statics at this world's values. Frames and scene loads do it
  /// themselves; call it before reaching into this world between frames while another exists.
  void makeCurrent() { RunState::makeCurrent(runState_); }

  /// Adds a facility; the world owns it.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    systemAdded(ref);
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// A new, empty, active object at the top of the hierarchy or under `parent`.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// A copy of `original` and its children, components and settings; references inside the
  /// copied subtree point into the copy. Takes part from the next frame.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation);
  /// Destroys the object and its children at the end of the frame (at once between frames).
  void destroy(GameObject& object);
  /// Destroys one component at the end of the frame.
  void destroy(Component& component);

  /// Objects at the top of the hierarchy, in creation order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// An object by absolute path ("Canvas/Panel/Button"); hidden ones only when asked.
  GameObject* find(std::string_view path, bool includeHidden = false) const;
  /// The first active object with this tag, in hierarchy order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// Calls `fn` for every object in hierarchy order (depth first).
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  template <class T>
  T* findObjectOfType(bool includeHidden = false) const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (found || (!includeHidden && !o.activeInHierarchy())) return;
      if (auto t = o.getComponent<T>(); t && (includeHidden || t->enabled())) found = t;
    });
    return found;
  }

  /// Runs one frame of `dt` seconds of unscaled time.
  void frame(float dt);
  /// What the phases of the frames so far cost on the steady clock; for reports only.
  const FrameCosts& frameCosts() const { return costs_; }
  /// How many live components take part in each frame hook, for tests and reports.
  size_t fixedUpdateCount() const { return fixedUpdates_.size(); }
  size_t updateCount() const { return updates_.size(); }
  size_t lateUpdateCount() const { return lateUpdates_.size(); }

  /// Loads a scene at the end of the current frame (at once when called between frames).
  void loadScene(int index);
  bool loadScene(std::string_view name);
  /// Starts an asynchronous load; null for an unknown scene.
  std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;
  /// Whether loads may prepare scenes on a worker thread (windowed play); headless runs
  /// prepare them in the frame that polls, so every run takes the same frames.
  void setBackgroundLoading(bool background) { backgroundLoading_ = background; }
  /// Where no thread can take a scene load's heavy work (the browser): the facilities finish it
  /// after the load in slices of about this many seconds, one a frame, and until they are done
  /// the world's frames are held (no time passes, nothing starts or updates). 0, the default,
  /// finishes it within the load.
  void setLoadSliceBudget(double seconds) { loadSlice_ = seconds; }
  double loadSliceBudget() const { return loadSlice_; }
  /// Whether a loaded scene is still being finished in slices.
  bool settling() const { return settling_; }

  /// Content builders call these around making a scene's objects, so that awake and onEnable
  /// run once the whole scene exists, in hierarchy order.
  void beginBuild();
  void endBuild();

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Takes a quit request back (a page cannot close itself and starts over instead).
  void clearQuitRequest() { quitRequested_ = false; }
  bool inFrame() const { return inFrame_; }

  // Used by GameObject and Component.
  friend class GameObject;
  void componentAttached(Component& c);
  void activationChanged(Component& c);
  std::string uniqueName(std::string_view base);

 private:
  void wake(Component& c);
  void refreshLive(Component& c);
  void joinHooks(Component& c);
  void leaveHooks(Component& c);
  void startPending();
  template <class Fn>
  void runHook(HookList& list, Fn fn);
  /// Calls `fn` on every facility, charging each its share of the frame's cost.
  void forSystems(const std::function<void(System&)>& fn);
  void systemAdded(System& system);
  void markDestroyed(GameObject& object);
  static void walk(GameObject& object, const std::function<void(GameObject&)>& fn);
  void flushDestroyed();
  void freeObject(GameObject& object);
  void pollLoads();
  /// Gives each facility a slice of the loaded scene's leftover work.
  void settleLoad();
  void performLoad(int index, std::shared_ptr<void> prepared);
  GameObject& spawn(const GameObject& original, GameObject* parent, Vec3 position, Quat rotation);
  GameObject& copySubtree(const GameObject& original, GameObject* parent,
                          std::unordered_map<void*, void*>& map, std::vector<Component*>& made);

  RunState runState_;  // first made and last gone: the last hooks of the world's end still write it
  Time time_;
  Input input_;
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
  Scheduler scheduler_{time_, log_};
  Random random_;
  SceneCatalogue catalogue_;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;
  std::vector<int> systemCost_;  // by system: its entry in costs_.systems, or -1
  std::vector<std::unique_ptr<GameObject>> objects_;  // in no order: freeing swaps the last into the gap
  std::vector<GameObject*> roots_;
  uint64_t nextOrder_ = 1;  // the attach order of the next component
  HookList fixedUpdates_, updates_, lateUpdates_;  // live components whose class overrides the hook
  std::vector<Component*> pendingStart_;  // became live and have not started
  std::vector<Component*> buildQueue_;  // made while building a scene; woken at endBuild
  std::vector<GameObject*> doomedObjects_;  // marked for the destroy flush
  std::vector<Component*> doomedComponents_;
  int buildDepth_ = 0;
  FrameCosts costs_;

  int activeScene_ = -1;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
  bool backgroundLoading_ = false;
  double loadSlice_ = 0;   // seconds of a load's leftover work a frame; 0: none left over
  bool settling_ = false;  // a load's leftover work is not done yet
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace engine
