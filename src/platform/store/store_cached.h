#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace engine {

/// Serves reads from an in-process copy of another store, kept in step with every write; writes
/// still go to the other store and commit at once. The copy relies on no other game writing the
/// file while it is open (the SQLite store holds the save's lock for that): what another program
/// writes to the same file is not seen until the next start, and a key both write ends up as
/// whichever wrote last. Main thread only, like the store it wraps.
class CachedStore final : public KeyValueStore {
 public:
  /// Copies everything `inner` holds now.
  explicit CachedStore(std::unique_ptr<KeyValueStore> inner);

  int getInt(std::string_view key, int defaultValue = 0) override;
  /// Writes through, then reads the key back: the copy takes the value only once the inner
  /// store holds it, so a write that failed to commit leaves the copy as the file is.
  void setInt(std::string_view key, int value) override;
  /// Writes the batch through as one commit, then reads each key back as setInt does.
  void setInts(std::span<const IntWrite> writes) override;
  bool hasKey(std::string_view key) override;
  std::vector<std::pair<std::string, int>> all() override;

  KeyValueStore& inner() { return *inner_; }

 private:
  bool unsure(std::string_view key) const;
  void readBack(std::string_view key, int value);

  std::unique_ptr<KeyValueStore> inner_;
  MemoryStore copy_;
  // Keys whose last write could not be read back: what the file holds for them is unknown here,
  // so they are read from the inner store until a write of them lands.
  std::set<std::string, std::less<>> unsure_;
};

/// openSqliteStore() with the store wrapped in a CachedStore: what the game opens.
StoreOpenResult openCachedSqliteStore(const std::string& path, Durability durability = Durability::kNormal);

}  // namespace engine
