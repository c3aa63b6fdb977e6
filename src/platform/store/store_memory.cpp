/*
 * Holds integers by string key in memory, in a vector kept sorted by key. Reads and writes find
 * their place by binary search, so setInt must insert in order, and all() hands back the entries
 * in key order.
 */
#include <algorithm>

#include "platform/store/store.h"

namespace engine {
namespace {

// Heterogeneous comparison so lookups by string_view allocate nothing.
bool keyLess(const std::pair<std::string, int>& entry, std::string_view key) {
  return std::string_view(entry.first) < key;
}

}  // namespace

int MemoryStore::getInt(std::string_view key, int defaultValue) {
  // The search stops at the first key not below the one asked for: with "a" and "c" stored, "b"
  // lands on "c", so equality must be checked.
  auto it = std::lower_bound(values_.begin(), values_.end(), key, keyLess);
  return it != values_.end() && it->first == key ? it->second : defaultValue;
}

void MemoryStore::setInt(std::string_view key, int value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), key, keyLess);
  if (it != values_.end() && it->first == key) {
    it->second = value;
  } else {
    values_.emplace(it, std::string(key), value);
  }
}

void MemoryStore::setInts(std::span<const IntWrite> writes) {
  // Applied in order, so a repeated key ends with its last value.
  for (const auto& [key, value] : writes) setInt(key, value);
}

bool MemoryStore::hasKey(std::string_view key) {
  auto it = std::lower_bound(values_.begin(), values_.end(), key, keyLess);
  return it != values_.end() && it->first == key;
}

std::vector<std::pair<std::string, int>> MemoryStore::all() { return values_; }

}  // namespace engine
