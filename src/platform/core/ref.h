#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// An index into the handle table and the generation its holder was given.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never handed out, so a default handle never matches
};

/// The generation of every slot that objects and components are named by. A slot's generation
/// moves on when its holder ends, so every handle to the old holder stops matching, and the slot
/// is then reused. The table is shared by every world in the process and never shrinks, so a
/// reference kept in a static reads null after its world is gone. Main thread only.
class HandleTable {
 public:
  static Handle acquire();
  static void release(Handle handle);
  /// Whether the holder named by `handle` still lives. Only for handles once acquired.
  static bool alive(Handle handle) { return generations_[handle.index] == handle.generation; }
  /// Slots in use, for tests and reports.
  static std::size_t inUse();

 private:
  // The table itself is made on first use and never freed, so that it exists for holders made
  // or ended during static initialisation and exit; this points at its generations.
  static inline const uint32_t* generations_ = nullptr;
};

/// Something whose references must go null once it is gone: objects and components. Each one
/// holds a slot of the handle table from construction until it ends.
class Lifetime {
 public:
  Lifetime() : handle_(HandleTable::acquire()) {}
  Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime() { endLife(); }
  Handle handle() const { return handle_; }

 protected:
  /// Ends the life early (the object's, before its components go); safe to call twice.
  void endLife() {
    if (HandleTable::alive(handle_)) HandleTable::release(handle_);
  }

 private:
  Handle handle_;
};

/// A reference to an object or component that resolves to null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), handle_(target ? target->handle() : Handle{}) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  /// The target, or null when there is none or it was destroyed.
  T* get() const { return target_ && HandleTable::alive(handle_) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* target_ = nullptr;
  Handle handle_;
};

}  // namespace engine
