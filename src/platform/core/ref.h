#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// An index into a handle table, the generation its holder was given, and which table.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never handed out, so a default handle never matches
  uint32_t table = 0;       // the table's number; 0 is none
};

/// The generation of every slot that a world's objects and components are named by. A slot's
/// generation moves on when its holder ends, so every handle to the old holder stops matching, and
/// the slot is then reused. Each world has its own table, made and gone with it; a handle into a
/// table that is gone reads as dead, so a reference kept past its world reads null. Main thread
/// only.
class HandleTable {
 public:
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  /// The table that new holders take their slots from: that of the current run state.
  static HandleTable& current();
  Handle acquire();
  /// Ends the life of the holder named by `handle`; only for a handle that is alive.
  static void release(Handle handle);
  /// Whether the holder named by `handle` still lives.
  static bool alive(Handle handle) {
    // Only handed-out handles (whose table is listed) and default ones (table 0) come here.
    const uint32_t* generations = tables_[handle.table];
    return generations && generations[handle.index] == handle.generation;
  }
  /// Slots in use, for tests and reports.
  std::size_t inUse() const { return generations_.size() - 1 - free_.size(); }

 private:
  // Every table ever made, by number, pointing at its generations while it exists. The list is
  // made on first use and never freed, so that handles read dead after their table is gone.
  static inline const uint32_t* const kNoTables[1] = {nullptr};
  static inline const uint32_t* const* tables_ = kNoTables;
  void published();

  uint32_t number_;
  std::vector<uint32_t> generations_{1};  // slot 0 is never handed out, so no default handle matches
  std::vector<uint32_t> free_;
};

/// Something whose references must go null once it is gone: objects and components. Each one
/// holds a slot of the handle table from construction until it ends.
class Lifetime {
 public:
  Lifetime() : handle_(HandleTable::current().acquire()) {}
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
