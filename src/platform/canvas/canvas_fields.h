#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/class_info.h"

// Class-table fields for values that a canvas component keeps behind a getter and a setter
// (a clamped fill amount or slider value), so the dump and scenarios see them like any field.
namespace engine {

template <class T, class M>
void addAccessorField(ClassInfo& info, std::string name, M (T::*getter)() const, void (T::*setter)(M)) {
  using Traits = detail::FieldTraits<M>;
  FieldInfo f;
  f.name = std::move(name);
  f.kind = Traits::kind;
  f.get = [getter](Component& c) { return Traits::get((static_cast<T&>(c).*getter)()); };
  f.set = [setter](Component& c, const Value& v) {
    M m{};
    if (!Traits::set(m, v)) return false;
    (static_cast<T&>(c).*setter)(m);
    return true;
  };
  info.fields.push_back(std::move(f));
}

/// A field of an enumeration, read and written by the names given: a scene file's "alignment":
/// "TopLeft" sets TextAlign::TopLeft, and a name not listed does not fit.
template <class T, class E>
void addEnumField(ClassInfo& info, std::string name, E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
  std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
  FieldInfo f;
  f.name = std::move(name);
  f.kind = ValueKind::String;
  f.get = [member, table](Component& c) -> Value {
    for (const auto& [n, e] : table)
      if (e == static_cast<T&>(c).*member) return n;
    return std::string();
  };
  f.set = [member, table](Component& c, const Value& v) {
    const auto* text = std::get_if<std::string>(&v);
    for (const auto& [n, e] : table)
      if (text && *text == n) return static_cast<T&>(c).*member = e, true;
    return false;
  };
  info.fields.push_back(std::move(f));
}

}  // namespace engine
