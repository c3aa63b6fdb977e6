#include "platform/store/store_cached.h"

namespace engine {

CachedStore::CachedStore(std::unique_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {
  for (const auto& [key, value] : inner_->all()) copy_.setInt(key, value);
}

bool CachedStore::unsure(std::string_view key) const {
  return !unsure_.empty() && unsure_.find(key) != unsure_.end();
}

int CachedStore::getInt(std::string_view key, int defaultValue) {
  return unsure(key) ? inner_->getInt(key, defaultValue) : copy_.getInt(key, defaultValue);
}

void CachedStore::setInt(std::string_view key, int value) {
  inner_->setInt(key, value);
  readBack(key, value);
}

void CachedStore::setInts(std::span<const IntWrite> writes) {
  inner_->setInts(writes);
  // Only the last write of a key is what the store holds for it.
  for (size_t i = 0; i < writes.size(); ++i) {
    bool overwritten = false;
    for (size_t j = i + 1; j < writes.size(); ++j) overwritten = overwritten || writes[j].first == writes[i].first;
    if (!overwritten) readBack(writes[i].first, writes[i].second);
  }
}

void CachedStore::readBack(std::string_view key, int value) {
  // The inner store reports no failure to its caller, so the read-back is the proof; its default
  // differs from `value`, so a key that is still absent reads as not written.
  if (inner_->getInt(key, value ^ 1) == value) {
    copy_.setInt(key, value);
    if (auto it = unsure_.find(key); it != unsure_.end()) unsure_.erase(it);
  } else {
    unsure_.emplace(key);
  }
}

bool CachedStore::hasKey(std::string_view key) {
  return unsure(key) ? inner_->hasKey(key) : copy_.hasKey(key);
}

std::vector<std::pair<std::string, int>> CachedStore::all() {
  return unsure_.empty() ? copy_.all() : inner_->all();
}

StoreOpenResult openCachedSqliteStore(const std::string& path, Durability durability) {
  StoreOpenResult opened = openSqliteStore(path, durability);
  opened.store = std::make_unique<CachedStore>(std::move(opened.store));
  return opened;
}

}  // namespace engine
