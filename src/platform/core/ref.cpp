#include "platform/core/ref.h"

#include "platform/core/run_state.h"

namespace engine {

namespace {

// Never freed: see HandleTable. Entry 0 is no table.
std::vector<const uint32_t*>& tables() {
  static auto* list = new std::vector<const uint32_t*>{nullptr};
  return *list;
}
std::vector<HandleTable*>& owners() {
  static auto* list = new std::vector<HandleTable*>{nullptr};
  return *list;
}

}  // namespace

HandleTable::HandleTable() : number_(static_cast<uint32_t>(tables().size())) {
  tables().push_back(generations_.data());
  owners().push_back(this);
  published();
}

HandleTable::~HandleTable() {
  tables()[number_] = nullptr;
  owners()[number_] = nullptr;
  published();
}

void HandleTable::published() { tables_ = tables().data(); }

HandleTable& HandleTable::current() { return RunState::current().handles(); }

Handle HandleTable::acquire() {
  if (free_.empty()) {
    generations_.push_back(1);
    tables()[number_] = generations_.data();  // the generations may have moved
    published();
    return {static_cast<uint32_t>(generations_.size() - 1), 1, number_};
  }
  uint32_t index = free_.back();
  free_.pop_back();
  return {index, generations_[index], number_};
}

void HandleTable::release(Handle handle) {
  // Only called for a live handle, so its table exists.
  HandleTable& table = *owners()[handle.table];
  uint32_t& generation = table.generations_[handle.index];
  // Skip 0 on wrapping, so that a default handle never matches.
  if (++generation == 0) generation = 1;
  table.free_.push_back(handle.index);
}

}  // namespace engine
