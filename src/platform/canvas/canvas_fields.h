#pragma once

#include <string>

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

}  // namespace engine
