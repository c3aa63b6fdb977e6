#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;
class World;

enum class Space { Self, World };

class TransformWatch;

/// Position, rotation and scale of an object, local to its parent.
///
/// The world pose is cached: a set on the node, on an ancestor or a change of parent marks the
/// node and its subtree stale, and the next world query recomputes only the stale part of the
/// chain. Invariant: a fresh node has fresh ancestors, so a stale node's subtree is all stale and
/// marking stops at the first node that already is.
class Transform {
 public:
  Transform();
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 local) {
    localPosition_ = local;
    moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat local) {
    localRotation_ = local;
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 local) {
    localScale_ = local;
    moved();
  }

  GameObject& gameObject() const { return *object_; }
  Transform* parent() const;

  Vec3 position() const { return fresh().position_; }
  void setPosition(Vec3 world);
  Quat rotation() const { return fresh().rotation_; }
  void setRotation(Quat world);
  /// World rotation as Euler angles in degrees.
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 lossyScale() const { return fresh().lossyScale_; }

  /// The object's own axes in world space.
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  /// Rotates by Euler angles (degrees) about the object's own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Rotates about `axis` through the world point `point`, moving and turning the object.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  /// Turns the forward axis towards a world point.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  void translate(Vec3 offset, Space space = Space::Self);

  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  /// A world direction in the object's own frame.
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }
  Mat4 localToWorld() const { return fresh().world_; }
  /// The inverse of localToWorld, kept until the pose changes: children set by world position
  /// (bits that fly out of one spot) share one inversion.
  const Mat4& worldToLocal() const;

  /// Changes whenever the world pose may have changed: a set on this node or an ancestor, a new
  /// parent. Unique across transforms, so a new object never repeats a number seen before.
  /// Reading it brings the cached pose up to date.
  uint64_t version() const { return fresh().version_; }

 private:
  friend class GameObject;
  friend class TransformWatch;
  struct WatchSlot {
    TransformWatch* watch;
    size_t queuedAt;  // index in the watch's queue, or kNotQueued
    size_t memberAt;  // index in the watch's members
  };
  static constexpr size_t kNotQueued = static_cast<size_t>(-1);

  /// Marks this subtree stale, gives it new versions and queues it in its watches.
  void moved();
  const Transform& fresh() const {
    if (stale_) refresh();
    return *this;
  }
  void refresh() const;

  GameObject* object_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  std::vector<WatchSlot> watches_;  // the consumers that follow this node; usually none or one
  // The world pose, valid while !stale_.
  mutable Mat4 world_;
  mutable Vec3 position_;
  mutable Quat rotation_;
  mutable Vec3 lossyScale_;
  mutable bool stale_ = true;
  mutable bool inverseFresh_ = false;  // inverseWorld_ is world_'s inverse
  mutable Mat4 inverseWorld_;
  uint64_t version_;
};

/// A consumer's (physics, drawing, navigation) list of the transforms it follows, and of those
/// that moved since its last look, so that it reads only what moved.
///
///   watch.add(collider.transform());                 // once, when the consumer takes it on
///   watch.drain(moved);                              // each step or frame
///   for (Transform* t : moved) use(t->localToWorld());
///
/// A transform that moves (itself, through an ancestor or a new parent) is queued once per
/// watch however often it moved. A destroyed object leaves every watch it was in, queued or not,
/// and a watch that goes away leaves its transforms. Single-threaded, like the rest of the world.
class TransformWatch {
 public:
  TransformWatch() = default;
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  /// Follows `t` from now on; its current pose counts as seen. Adding twice is harmless.
  void add(Transform& t);
  /// Stops following `t` and forgets a pending move of it.
  void remove(Transform& t);
  bool contains(const Transform& t) const;
  /// Replaces `out` with the transforms that moved since the last drain, each once, in the
  /// order they first moved, their world pose up to date. Reuses both vectors' storage.
  /// Objects destroyed this frame are still listed until the end of the frame frees them; a
  /// transform moved while `out` is handled is queued for the next drain.
  void drain(std::vector<Transform*>& out);
  /// How many moved transforms wait, never more than it follows (a freed one may still count
  /// until the next drain).
  size_t pending() const { return queue_.size(); }
  /// How many transforms it follows.
  size_t size() const { return members_.size(); }

 private:
  friend class Transform;
  void leave(Transform& t, size_t slotIndex);

  std::vector<Transform*> queue_;    // null where a queued transform went away
  std::vector<Transform*> members_;  // unordered, each slot knows its index
};

/// A scene object: a name, a tag, a layer, an active flag, a place in the hierarchy,
/// a transform and components.
class GameObject : public Lifetime {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and, with it, its children.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  /// Moves the object under `parent` (null: to the top); the world pose stays when asked.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  /// A descendant by relative path ("Panel/Button"), hidden ones included.
  GameObject* find(std::string_view path) const;
  /// "Root/Child/Leaf".
  std::string path() const;
  bool isDestroyed() const { return destroyPending_; }
  /// Keeps the object (a top-level one) alive across scene loads.
  void dontDestroyOnLoad();
  bool survivesLoads() const { return persistent_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    makeWorldCurrent();  // the component takes its handle from this object's world
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->hooks_ = detail::hooksOf<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  /// First component of type T on this object or a descendant, depth first.
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy_) return nullptr;
    if (auto t = getComponent<T>()) return t;
    for (auto* child : children_)
      if (auto t = child->getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adds an already made component (used by spawning).
  Component& attach(std::unique_ptr<Component> component);

 private:
  friend class World;
  friend class Transform;
  friend class Pool;
  void refreshActive(bool parentActive);
  void makeWorldCurrent() const;

  World* world_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  size_t slot_ = 0;  // its place in the world's list of objects
  const void* pool_ = nullptr;  // the pool that made it, if any
  bool parked_ = false;  // given back to its pool
  bool destroyPending_ = false;
  bool freeing_ = false;  // being freed by the destroy flush now
  bool persistent_ = false;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine
