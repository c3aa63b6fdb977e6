/*
 * Keeps scenes in the order they were added and finds them by position or name, a scene's index
 * being its place in that order.
 */
#include "platform/scene/scenes.h"

#include <charconv>

namespace engine {

int SceneCatalogue::add(SceneEntry entry) {
  entries_.push_back(std::move(entry));
  return size() - 1;
}

const SceneEntry* SceneCatalogue::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &entries_[index];
}

std::optional<int> SceneCatalogue::indexOf(std::string_view name) const {
  for (int i = 0; i < size(); ++i)
    if (entries_[i].name == name) return i;
  return std::nullopt;
}

// Names go first, so a scene named "2" wins over index 2. Otherwise the whole text must be a
// number: "2x" stops early, "" does not parse, and `at` refuses "-1".
std::optional<int> SceneCatalogue::resolve(std::string_view nameOrIndex) const {
  if (auto i = indexOf(nameOrIndex)) return i;
  int index = -1;
  auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
  if (ec == std::errc{} && end == nameOrIndex.data() + nameOrIndex.size() && at(index)) return index;
  return std::nullopt;
}

}  // namespace engine
