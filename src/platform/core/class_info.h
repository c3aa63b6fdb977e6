#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/run_state.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace engine {

class Component;
class GameObject;

/// Maps a pointer into a copied template to its copy; anything else maps to itself.
using RefRemap = std::function<void*(void*)>;

/// What a string field names, so that a scene file's name can be checked when it is loaded.
enum class NameKind { None, Mesh };

struct FieldInfo {
  std::string name;
  ValueKind kind = ValueKind::None;
  std::function<Value(Component&)> get;
  std::function<bool(Component&, const Value&)> set;     // false when the value does not fit
  std::function<void(Component&, const RefRemap&)> remap;  // reference fields only
  std::function<bool(Component&, const Value&)> append = {};  // lists of references: adds one entry
  ValueKind element = ValueKind::None;                      // lists: the kind of an entry
  NameKind names = NameKind::None;  // String fields: a name in a catalogue
};

struct StaticFieldInfo {
  std::string name;
  ValueKind kind = ValueKind::None;
  std::function<Value()> get;
  std::function<bool(const Value&)> set;
};

struct OperationInfo {
  std::string name;
  ValueKind argument = ValueKind::None;  // None, Int, Float or String
  std::function<void(Component&, const Value&)> call;
};

/// The one table of a class's named operations and fields. Delayed calls by name, button
/// bindings, the scenario driver and the state dump all read it.
struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<StaticFieldInfo> staticFields;
  std::vector<OperationInfo> operations;
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // null when not copyable
  uint8_t hooks = kAllHooks;  // the frame hooks the class overrides (HookBits)
  std::function<std::unique_ptr<Component>()> create;  // a default-made one; null when there is none

  const FieldInfo* field(std::string_view n) const;
  const StaticFieldInfo* staticField(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
};

/// Every registered class, found by name or by type. Tables are built on first use, so a
/// class may inherit the table of a base registered in another file.
class ClassRegistry {
 public:
  static ClassRegistry& get();

  void add(std::type_index type, std::function<ClassInfo()> build);
  const ClassInfo* byName(std::string_view name);
  const ClassInfo* byType(std::type_index type);
  /// The table of the component's exact class, or null for an unregistered class.
  const ClassInfo* of(const Component& c);
  std::vector<const ClassInfo*> all();

 private:
  struct Entry {
    std::type_index type;
    std::function<ClassInfo()> build;
    std::unique_ptr<ClassInfo> info;
  };
  const ClassInfo& ensure(Entry& e);
  std::vector<Entry> entries_;
};

namespace detail {

template <class M>
struct FieldTraits {
  static constexpr bool supported = false;
};
template <>
struct FieldTraits<bool> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::Bool;
  static Value get(const bool& v) { return v; }
  static bool set(bool& out, const Value& v) {
    if (auto p = std::get_if<bool>(&v)) return out = *p, true;
    if (auto p = std::get_if<int>(&v)) return out = *p != 0, true;
    return false;
  }
};
template <>
struct FieldTraits<int> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::Int;
  static Value get(const int& v) { return v; }
  static bool set(int& out, const Value& v) {
    if (auto p = std::get_if<int>(&v)) return out = *p, true;
    return false;
  }
};
template <>
struct FieldTraits<float> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::Float;
  static Value get(const float& v) { return v; }
  static bool set(float& out, const Value& v) {
    if (auto p = std::get_if<float>(&v)) return out = *p, true;
    if (auto p = std::get_if<int>(&v)) return out = static_cast<float>(*p), true;
    return false;
  }
};
template <>
struct FieldTraits<std::string> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::String;
  static Value get(const std::string& v) { return v; }
  static bool set(std::string& out, const Value& v) {
    if (auto p = std::get_if<std::string>(&v)) return out = *p, true;
    return false;
  }
};
template <>
struct FieldTraits<Vec3> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::Vector;
  static Value get(const Vec3& v) { return v; }
  static bool set(Vec3& out, const Value& v) {
    if (auto p = std::get_if<Vec3>(&v)) return out = *p, true;
    return false;
  }
};
/// Flat values held as they are: a 2-vector, a colour, a rectangle.
template <class M, ValueKind K>
struct PlainTraits {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = K;
  static Value get(const M& v) { return v; }
  static bool set(M& out, const Value& v) {
    if (auto p = std::get_if<M>(&v)) return out = *p, true;
    return false;
  }
};
template <>
struct FieldTraits<Vec2> : PlainTraits<Vec2, ValueKind::Vector2> {};
template <>
struct FieldTraits<Color> : PlainTraits<Color, ValueKind::Color> {};
template <>
struct FieldTraits<Rect> : PlainTraits<Rect, ValueKind::Rect> {};
/// A list of plain values (numbers, names, rectangles, ...): shown as one line, filled from a
/// scene file one entry at a time.
template <class M>
  requires FieldTraits<M>::supported
struct FieldTraits<std::vector<M>> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::List;
  static Value get(const std::vector<M>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += ", ";
      out += formatValue(FieldTraits<M>::get(list[i]));
    }
    return out + "]";
  }
  static bool set(std::vector<M>&, const Value&) { return false; }
  static constexpr ValueKind element = FieldTraits<M>::kind;
  static bool append(std::vector<M>& list, const Value& v) {
    M entry{};
    if (!FieldTraits<M>::set(entry, v)) return false;
    list.push_back(entry);
    return true;
  }
};
template <class U>
struct FieldTraits<Ref<U>> {
  static constexpr bool supported = true;
  static constexpr bool isObject = std::is_same_v<U, GameObject>;
  static constexpr ValueKind kind = isObject ? ValueKind::Object : ValueKind::ComponentRef;
  static Value get(const Ref<U>& r) {
    if constexpr (isObject) return r.get();
    else return static_cast<Component*>(r.get());
  }
  static bool set(Ref<U>& out, const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
    if constexpr (isObject) {
      if (auto p = std::get_if<GameObject*>(&v)) return out = *p, true;
    } else {
      if (auto p = std::get_if<Component*>(&v)) {
        if (!*p) return out = nullptr, true;
        if (auto u = dynamic_cast<U*>(*p)) return out = u, true;
      }
    }
    return false;
  }
  static void remap(Ref<U>& r, const RefRemap& map) {
    U* p = r.get();
    if (!p) return;
    if constexpr (isObject) r = static_cast<GameObject*>(map(static_cast<void*>(p)));
    else r = static_cast<U*>(static_cast<Component*>(map(static_cast<void*>(static_cast<Component*>(p)))));
  }
};
template <class U>
struct FieldTraits<std::vector<Ref<U>>> {
  static constexpr bool supported = true;
  static constexpr ValueKind kind = ValueKind::List;
  static Value get(const std::vector<Ref<U>>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += ", ";
      out += formatValue(FieldTraits<Ref<U>>::get(list[i]));
    }
    return out + "]";
  }
  static bool set(std::vector<Ref<U>>&, const Value&) { return false; }
  static constexpr ValueKind element = FieldTraits<Ref<U>>::kind;
  /// Adds one reference; false when the value does not fit.
  static bool append(std::vector<Ref<U>>& list, const Value& v) {
    Ref<U> entry;
    if (!FieldTraits<Ref<U>>::set(entry, v)) return false;
    list.push_back(entry);
    return true;
  }
  static void remap(std::vector<Ref<U>>& list, const RefRemap& map) {
    for (auto& r : list) FieldTraits<Ref<U>>::remap(r, map);
  }
};

}  // namespace detail

/// Builds the table of class T:
///   ClassBuilder<Load_Scene>("Load_Scene").field("TypingSpeed", &Load_Scene::TypingSpeed)
///       .op("load_screen", &Load_Scene::load_screen).build()
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name) {
    info_.name = std::move(name);
    info_.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) info_.hooks = detail::hooksOf<T>();
    if constexpr (std::is_base_of_v<Component, T> && std::is_copy_constructible_v<T>) {
      info_.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info_.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
  }

  /// Takes over the operations and fields of a registered base class.
  template <class Base>
  ClassBuilder& inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    if (const ClassInfo* base = ClassRegistry::get().byType(typeid(Base))) {
      info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
      info_.staticFields.insert(info_.staticFields.end(), base->staticFields.begin(), base->staticFields.end());
      info_.operations.insert(info_.operations.end(), base->operations.begin(), base->operations.end());
    }
    return *this;
  }

  template <class M>
  ClassBuilder& field(std::string name, M T::*member) {
    using Traits = detail::FieldTraits<M>;
    static_assert(Traits::supported, "field type not supported by the class table");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Traits::kind;
    f.get = [member](Component& c) { return Traits::get(static_cast<T&>(c).*member); };
    f.set = [member](Component& c, const Value& v) { return Traits::set(static_cast<T&>(c).*member, v); };
    if constexpr (requires(M& m, const RefRemap& r) { Traits::remap(m, r); }) {
      f.remap = [member](Component& c, const RefRemap& map) { Traits::remap(static_cast<T&>(c).*member, map); };
    }
    if constexpr (requires(M& m, const Value& v) { Traits::append(m, v); }) {
      f.append = [member](Component& c, const Value& v) { return Traits::append(static_cast<T&>(c).*member, v); };
      f.element = Traits::element;
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Marks the field added last as naming something in a catalogue (a mesh).
  ClassBuilder& names(NameKind kind) {
    if (!info_.fields.empty()) info_.fields.back().names = kind;
    return *this;
  }

  template <class M>
  ClassBuilder& staticField(std::string name, M* variable) {
    using Traits = detail::FieldTraits<M>;
    static_assert(Traits::supported, "field type not supported by the class table");
    StaticFieldInfo f;
    f.name = std::move(name);
    f.kind = Traits::kind;
    f.get = [variable] { return Traits::get(*variable); };
    f.set = [variable](const Value& v) { return Traits::set(*variable, v); };
    info_.staticFields.push_back(std::move(f));
    return *this;
  }
  /// A run-wide static that lives in the current run state.
  template <auto Member>
  ClassBuilder& staticField(std::string name, const RunValue<Member>* value) {
    using Traits = detail::FieldTraits<typename RunValue<Member>::Type>;
    static_assert(Traits::supported, "field type not supported by the class table");
    StaticFieldInfo f;
    f.name = std::move(name);
    f.kind = Traits::kind;
    f.get = [value] { return Traits::get(value->ref()); };
    f.set = [value](const Value& v) { return Traits::set(value->ref(), v); };
    info_.staticFields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& op(std::string name, void (T::*fn)()) {
    return addOp(std::move(name), ValueKind::None, [fn](T& t, const Value&) { (t.*fn)(); });
  }
  ClassBuilder& op(std::string name, void (T::*fn)(int)) {
    return addOp(std::move(name), ValueKind::Int, [fn](T& t, const Value& v) {
      (t.*fn)(std::holds_alternative<int>(v) ? std::get<int>(v) : 0);
    });
  }
  ClassBuilder& op(std::string name, void (T::*fn)(float)) {
    return addOp(std::move(name), ValueKind::Float, [fn](T& t, const Value& v) {
      auto n = numericValue(v);
      (t.*fn)(n ? static_cast<float>(*n) : 0.0f);
    });
  }
  ClassBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    return addOp(std::move(name), ValueKind::String, [fn](T& t, const Value& v) {
      (t.*fn)(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string());
    });
  }

  ClassInfo build() { return std::move(info_); }

 private:
  template <class F>
  ClassBuilder& addOp(std::string name, ValueKind arg, F f) {
    OperationInfo o;
    o.name = std::move(name);
    o.argument = arg;
    o.call = [f](Component& c, const Value& v) { f(static_cast<T&>(c), v); };
    info_.operations.push_back(std::move(o));
    return *this;
  }

  ClassInfo info_;
};

/// Registers a class table from a static initialiser:
///   static const engine::Registration<Load_Scene> kRegistration([] { return ...build(); });
template <class T>
struct Registration {
  explicit Registration(std::function<ClassInfo()> build) { ClassRegistry::get().add(typeid(T), std::move(build)); }
};

/// A field read and written through a getter and a setter, so that a change made through the
/// table (a scene file, a scenario) reaches whatever the setter updates.
template <class T, class V>
FieldInfo propertyField(std::string name, V (T::*get)() const, void (T::*set)(V)) {
  using Traits = detail::FieldTraits<V>;
  FieldInfo f;
  f.name = std::move(name);
  f.kind = Traits::kind;
  f.get = [get](Component& c) { return Traits::get((static_cast<T&>(c).*get)()); };
  f.set = [set](Component& c, const Value& v) {
    V value{};
    if (!Traits::set(value, v)) return false;
    (static_cast<T&>(c).*set)(value);
    return true;
  };
  return f;
}

}  // namespace engine
