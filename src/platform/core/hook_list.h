#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace engine {

/// The live components that take part in one frame hook, in the order they were attached.
/// Components join when they become live and leave when they stop; a pass over the list
/// survives both happening during the pass.
class HookList {
 public:
  void add(Component& c, uint64_t order) {
    auto it = find(order);
    if (it != entries_.end() && it->order == order) {
      if (!it->component) --holes_;
      it->component = &c;  // back in its old place
      return;
    }
    if (it != entries_.end()) ++version_;  // entries after it shift
    entries_.insert(it, {order, &c});
  }

  void remove(uint64_t order) {
    auto it = find(order);
    if (it == entries_.end() || it->order != order || !it->component) return;
    it->component = nullptr;  // a hole, so a pass in progress keeps its place
    ++holes_;
  }

  void clear() {
    entries_.clear();
    holes_ = 0;
    ++version_;
  }

  size_t size() const { return entries_.size() - holes_; }

  /// Calls `fn` for each member attached before `end`, in order. Members that join during
  /// the pass are called when they come after the one being called; members that leave are
  /// not called any more.
  template <class Fn>
  void forEach(uint64_t end, Fn fn) {
    compactIfSparse();
    uint64_t seen = version_;
    size_t i = 0;
    uint64_t next = 0;  // the least order not visited yet
    for (;;) {
      if (seen != version_) {
        seen = version_;
        i = static_cast<size_t>(find(next) - entries_.begin());
      }
      if (i >= entries_.size() || entries_[i].order >= end) return;
      Entry e = entries_[i++];
      next = e.order + 1;
      if (e.component) fn(*e.component);
    }
  }

 private:
  struct Entry {
    uint64_t order;
    Component* component;  // null: left the list; dropped at the next compaction
  };

  std::vector<Entry>::iterator find(uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
  }

  // Between passes only: holes keep their place while a pass runs.
  void compactIfSparse() {
    if (holes_ == 0 || holes_ * 4 < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    holes_ = 0;
    ++version_;
  }

  std::vector<Entry> entries_;
  size_t holes_ = 0;
  uint64_t version_ = 0;  // moves on whenever entries shift, so a pass finds its place again
};

}  // namespace engine
