#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scheduler.h"
#include "platform/core/value.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;

/// Where a pointer is, for a drag on a canvas control.
struct PointerEvent {
  int pointerId = 0;          // 0 for the mouse; touches count from 1
  float screenX = 0, screenY = 0;  // screen pixels from the top left
  float localX = 0, localY = 0;    // from the centre of the control's rectangle, reference pixels, y up
  float width = 0, height = 0;     // the control's rectangle, reference pixels
  bool inside = false;             // the pointer is over the control's rectangle
};

/// The frame hooks a class overrides; the world calls a component only for those.
enum HookBits : uint8_t {
  kHookStart = 1,
  kHookFixedUpdate = 2,
  kHookUpdate = 4,
  kHookLateUpdate = 8,
  kAllHooks = 15,
  kHooksUnknown = 16,  // not yet looked up in the class table
};

/// A behaviour attached to a scene object. The hooks below are listed in the order the engine
/// calls them; each is a no-op, so a component overrides only what it uses. A specialised
/// component may override its base's hooks and call them or not.
class Component : public Lifetime {
 public:
  Component() = default;
  /// A copy (spawning a template) keeps the settings and starts a new life: not awake, not started.
  Component(const Component& other) : Lifetime(other), enabled_(other.enabled_), hooks_(other.hooks_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// Once, when the component exists on an active object (for scene content: after the whole
  /// scene is built), or when its object first becomes active.
  virtual void awake() {}
  /// Each time the component becomes enabled on an active object; right after awake the first time.
  virtual void onEnable() {}
  /// Once, at the start of the first frame in which the component is enabled on an active object.
  virtual void start() {}
  /// Every physics step (0.02 s of game time), before the world steps.
  virtual void fixedUpdate() {}
  /// Every frame.
  virtual void update() {}
  /// Every frame, after updates, delayed calls and routines (cameras follow here).
  virtual void lateUpdate() {}
  /// Each time the component stops being enabled on an active object, and before it is destroyed.
  virtual void onDisable() {}
  /// Once, when the component or its object is destroyed at the end of a frame or by a scene load.
  virtual void onDestroy() {}

  /// Contacts, delivered after the physics step that found them. The data is transient.
  virtual void onCollisionEnter(const Collision& collision) {}
  virtual void onCollisionExit(const Collision& collision) {}
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}

  /// Pointer events on a canvas control of this object. A pointer that goes down on the
  /// control gets onPointerDown, then at once a drag at the same place; the drags while it
  /// moves; onPointerUp wherever it is released; onPointerClick after that when it is released
  /// over the same control.
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  virtual void onPointerClick() {}
  virtual void onPointerDrag(const PointerEvent& event) {}
  /// A pointer came over, or left, the control (hovering included).
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  /// Whether this component takes pointer events. A pointer that hits a picture goes to the
  /// nearest object, from the picture's own up through its parents, that carries a component
  /// answering true, so a label or icon on a button still presses the button; when there is
  /// none, it goes to the picture's own object.
  virtual bool handlesPointerEvents() const { return false; }

  /// What a check compares for a reference to this component (a text's text, an image's fill).
  virtual std::optional<Value> inspect() const { return std::nullopt; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  /// Destroyed, and going at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  /// Runs the named operation of this component after `delay` seconds of game time.
  void invoke(std::string_view operation, float delay);
  /// As invoke, then again every `rate` seconds.
  void invokeRepeating(std::string_view operation, float delay, float rate);
  /// Cancels this component's delayed calls (of one operation, or all when empty).
  void cancelInvoke(std::string_view operation = {});
  bool isInvoking(std::string_view operation = {}) const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  /// Writes a diagnostic line to the debug log.
  void debugLog(std::string_view line) const;

  template <class T>
  T* getComponent() const;

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  uint64_t order_ = 0;  // when it was attached, counting from 1: frame hooks run in this order
  bool enabled_ = true;
  uint8_t hooks_ = kAllHooks | kHooksUnknown;  // HookBits of its class
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  bool destroyPending_ = false;
};

namespace detail {

// Whether T (or a base between it and Component) declares the hook: `&T::update` then names that
// class's member rather than Component's. When the name is hidden, private or overloaded, the
// expression does not resolve to Component's and the class counts as overriding, which costs a
// call and never loses one. A class that calls its base's hook still counts as overriding.
template <class T>
constexpr uint8_t hooksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  using Hook = void (Component::*)();
  uint8_t bits = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::start), Hook>; }) bits |= kHookStart;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), Hook>; }) bits |= kHookFixedUpdate;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Hook>; }) bits |= kHookUpdate;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), Hook>; }) bits |= kHookLateUpdate;
  return bits;
}

}  // namespace detail

}  // namespace engine
