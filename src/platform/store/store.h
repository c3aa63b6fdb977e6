#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// One write of a batch: a key and the value to save under it (the key is only borrowed, so hold
/// a computed key in a std::string of your own for as long as the batch lives).
using IntWrite = std::pair<std::string_view, int>;

/// Persistent integer key-value store: the only place the player's progress lives.
/// Every write is durable when it returns; there is no save step.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The value under `key`, or `defaultValue` when the key was never written.
  virtual int getInt(std::string_view key, int defaultValue = 0) = 0;
  /// Writes `value` under `key`, committed before returning.
  virtual void setInt(std::string_view key, int value) = 0;
  /// Writes every pair in order as one commit: a crash or a failed write leaves either all of them
  /// saved or none (a later pair for the same key wins).
  virtual void setInts(std::span<const IntWrite> writes) = 0;
  /// Whether `key` was ever written.
  virtual bool hasKey(std::string_view key) = 0;
  /// Every key and value, sorted by key (for the state dump and tools).
  virtual std::vector<std::pair<std::string, int>> all() = 0;
};

/// A store that lives only in memory; for tests.
class MemoryStore final : public KeyValueStore {
 public:
  int getInt(std::string_view key, int defaultValue = 0) override;
  void setInt(std::string_view key, int value) override;
  void setInts(std::span<const IntWrite> writes) override;
  bool hasKey(std::string_view key) override;
  std::vector<std::pair<std::string, int>> all() override;

 private:
  std::vector<std::pair<std::string, int>> values_;  // sorted by key
};

/// Where an opened store keeps what is written to it.
enum class StoreBacking {
  kFile,          // the database at the path: every write is saved there
  kReadOnlyFile,  // the database at the path, which can only be read: progress shows, writes fail
  kMemory,        // memory only: ":memory:", or no store could be kept at the path
};

/// What opening the SQLite store found.
struct StoreOpenResult {
  std::unique_ptr<KeyValueStore> store;  // never null: a fresh store when the file was unusable
  std::string movedAsideTo;              // where an unusable file was moved; empty when none was
  std::string message;                   // one line for the player and the log; empty when all was well
  StoreBacking backing = StoreBacking::kMemory;
  bool inUse = false;  // another game has the save open; `store` is an empty MemoryStore
};

/// Opens (creating when absent) the SQLite store at `path`; ":memory:" gives a private in-memory
/// database. A file that is not a database or fails its integrity check is renamed to
/// `<path>.corrupt-<YYYYMMDD-HHMMSS>` (never overwritten or deleted) and a fresh store is made.
/// When no store can be kept at `path` (folder not creatable, file locked or someone else's
/// database), `store` is a MemoryStore and `message` says progress will not be kept. A file that
/// can be read but not written (read-only, or a full disk) is opened read-only. A write that
/// fails later (disk full) leaves the game running and is reported on stderr, tagged `store:`,
/// once per distinct error. The store has the save to itself while it is open (see SaveLock):
/// when another store has it, nothing is read and `inUse` is set.
StoreOpenResult openSqliteStore(const std::string& path);

/// How hard each write works to survive a crash; both keep the file consistent in every case.
enum class Durability {
  kNormal,  // synchronous=NORMAL: survives the game being killed; power loss may undo recent writes
  kFull,    // synchronous=FULL: an fsync per write survives power loss too, at ~6x the cost
};

/// As openSqliteStore(path), with the durability chosen (the one-argument form uses kNormal).
StoreOpenResult openSqliteStore(const std::string& path, Durability durability);

/// As above, stamping a file moved aside with the local time of `movedAsideAt` instead of now.
StoreOpenResult openSqliteStore(const std::string& path, Durability durability, std::time_t movedAsideAt);

/// Called after each write that a store on a file committed: once per setInt or setInts that
/// reached the file, never for a failed one or a store in memory. The browser build copies the
/// save folder to lasting storage from it (its default listener); one listener for the process,
/// empty for none.
void setCommitListener(std::function<void()> listener);

/// `$XDG_DATA_HOME/stomptown/progress.db`, falling back to `~/.local/share/stomptown/progress.db`.
std::string defaultStorePath();

}  // namespace engine
