#include "platform/core/ref.h"

namespace engine {

namespace {

struct Slots {
  std::vector<uint32_t> generations{1};  // slot 0 is never handed out, so no default handle matches
  std::vector<uint32_t> free;
};

Slots& slots() {
  static Slots* table = new Slots;  // never freed: see HandleTable
  return *table;
}

}  // namespace

Handle HandleTable::acquire() {
  Slots& s = slots();
  if (s.free.empty()) {
    s.generations.push_back(1);
    generations_ = s.generations.data();
    return {static_cast<uint32_t>(s.generations.size() - 1), 1};
  }
  uint32_t index = s.free.back();
  s.free.pop_back();
  return {index, s.generations[index]};
}

void HandleTable::release(Handle handle) {
  Slots& s = slots();
  uint32_t& generation = s.generations[handle.index];
  // Skip 0 on wrapping, so that a default handle never matches.
  if (++generation == 0) generation = 1;
  s.free.push_back(handle.index);
}

std::size_t HandleTable::inUse() { return slots().generations.size() - 1 - slots().free.size(); }

}  // namespace engine
