#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace engine {

/// What one run of the game changes outside its objects: the game's run-wide values, one slot
/// per type, each made with its default values when first used. A world owns one, so every world
/// starts from the same values and no world sees another's. Main thread only.
class RunState {
 public:
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  /// The handles of the objects and components made in this run.
  HandleTable& handles() { return handles_; }

  /// The slot of type T, made with T's default values on first use.
  template <class T>
  T& get() {
    static const std::size_t id = nextId();
    if (id >= slots_.size()) slots_.resize(id + 1);
    std::unique_ptr<Slot>& slot = slots_[id];
    if (!slot) slot = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>&>(*slot).value;
  }

  /// The run state that the game's run-wide statics read and write: that of the world that ran
  /// or was made last, or, once it ended, of the newest world left; while no world exists, a
  /// spare one that is emptied whenever a world takes over.
  static RunState& current();

 private:
  friend class World;
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Holder final : Slot {
    T value{};
  };
  static std::size_t nextId() {
    // Numbers slot types only: a type has the same number in every run state.
    static std::atomic<std::size_t> next{0};
    return next++;
  }
  // A world's run state joins when the world is made and leaves when it ends; the world makes
  // it current whenever it runs (a frame, a scene load).
  static void joined(RunState& state);
  static void left(RunState& state);
  static void makeCurrent(RunState& state);

  HandleTable handles_;  // first made and last gone: the slots may hold references
  std::vector<std::unique_ptr<Slot>> slots_;
};

namespace detail {
template <class>
struct MemberOf;
template <class O, class T>
struct MemberOf<T O::*> {
  using Owner = O;
  using Type = T;
};
}  // namespace detail

/// A run-wide static of the game that lives in the current run state: `Member` of the slot of
/// its owner type. It reads and writes like the variable it stands for.
template <auto Member>
class RunValue {
 public:
  using Owner = typename detail::MemberOf<decltype(Member)>::Owner;
  using Type = typename detail::MemberOf<decltype(Member)>::Type;

  /// The variable in the current run state.
  Type& ref() const { return RunState::current().get<Owner>().*Member; }
  operator Type&() const { return ref(); }

  template <class U>
  const RunValue& operator=(U&& value) const {
    ref() = std::forward<U>(value);
    return *this;
  }
  template <class U>
  const RunValue& operator+=(const U& value) const {
    ref() += value;
    return *this;
  }
  template <class U>
  const RunValue& operator-=(const U& value) const {
    ref() -= value;
    return *this;
  }
  Type& operator++() const { return ++ref(); }
  Type operator++(int) const { return ref()++; }
  Type& operator--() const { return --ref(); }
  Type operator--(int) const { return ref()--; }

  // A reference or pointer static (an `instance`) is used like the reference itself.
  decltype(auto) operator->() const
    requires(!std::is_arithmetic_v<Type>)
  {
    if constexpr (std::is_pointer_v<Type>) return ref();
    else return ref().operator->();
  }
  auto get() const
    requires requires(Type& t) { t.get(); }
  {
    return ref().get();
  }
  explicit operator bool() const
    requires(std::is_class_v<Type>)
  {
    return static_cast<bool>(ref());
  }
  template <class U>
  bool operator==(const U& other) const
    requires(!std::is_arithmetic_v<Type>)
  {
    return ref() == other;
  }
};

}  // namespace engine
