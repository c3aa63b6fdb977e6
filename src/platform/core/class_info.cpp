/*
 * Keeps class tables as build functions and turns each into a table when a lookup first reaches
 * it. Scans run in registration order, so the first match wins. A built table keeps its address,
 * which lets callers hold the pointers they get.
 */
#include "platform/core/class_info.h"

#include "platform/core/component.h"

namespace engine {

template <class List>
static auto findByName(const List& list, std::string_view name) -> decltype(&list[0]) {
  for (const auto& item : list)
    if (item.name == name) return &item;
  return nullptr;
}

const FieldInfo* ClassInfo::field(std::string_view n) const { return findByName(fields, n); }
const StaticFieldInfo* ClassInfo::staticField(std::string_view n) const { return findByName(staticFields, n); }
const OperationInfo* ClassInfo::operation(std::string_view n) const { return findByName(operations, n); }

ClassRegistry& ClassRegistry::get() {
  // Constructed on the first call, so static initialisers in other files can register in whatever
  // order they run.
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::add(std::type_index type, std::function<ClassInfo()> build) {
  entries_.push_back({type, std::move(build), nullptr});
}

const ClassInfo& ClassRegistry::ensure(Entry& e) {
  if (!e.info) {
    // Build into a local first: building may look up (and so build) a base class's entry.
    auto built = std::make_unique<ClassInfo>(e.build());
    // A nested lookup may already have filled this entry; keeping that table leaves pointers to it
    // valid.
    if (!e.info) e.info = std::move(built);
  }
  return *e.info;
}

const ClassInfo* ClassRegistry::byName(std::string_view name) {
  // Comparing names needs the built table, so each entry passed on the way is built too.
  for (auto& e : entries_)
    if (ensure(e).name == name) return e.info.get();
  return nullptr;
}

const ClassInfo* ClassRegistry::byType(std::type_index type) {
  for (auto& e : entries_)
    if (e.type == type) return &ensure(e);
  return nullptr;
}

const ClassInfo* ClassRegistry::of(const Component& c) { return byType(typeid(c)); }

std::vector<const ClassInfo*> ClassRegistry::all() {
  std::vector<const ClassInfo*> out;
  for (auto& e : entries_) out.push_back(&ensure(e));
  return out;
}

}  // namespace engine
