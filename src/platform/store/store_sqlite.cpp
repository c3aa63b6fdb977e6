#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "platform/store/store_files.h"
#include "platform/store/store_sqlite_open.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

using sqlite_store::Connection;
using sqlite_store::kMemoryPath;
using sqlite_store::OpenAttempt;

#ifdef __EMSCRIPTEN__
// The page's save folder lives in IndexedDB only once copied there (web/page/saves.js).
void keepSavesInBrowser() {
  EM_ASM({
    if (typeof Module.keepSaves === 'function') Module.keepSaves();
  });
}
#endif

std::function<void()>& commitListener() {
#ifdef __EMSCRIPTEN__
  static std::function<void()> listener = keepSavesInBrowser;
#else
  static std::function<void()> listener;
#endif
  return listener;
}

// Resets a kept statement when one use of it ends, so it holds no read transaction open and
// keeps no pointer to a caller's key (keys are bound without copying).
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  void bindKey(std::string_view key) {
    sqlite3_bind_text64(statement_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

int clampToInt(sqlite3_int64 value) {
  // Only setInt writes the table, but a hand-edited file may hold anything.
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

class SqliteStore final : public KeyValueStore {
 public:
  SqliteStore(std::string path, Connection connection, SaveLock lock = {})
      : path_(std::move(path)), lock_(std::move(lock)), connection_(std::move(connection)) {}

  int getInt(std::string_view key, int defaultValue) override {
    StatementUse use(connection_.get.get());
    use.bindKey(key);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return clampToInt(sqlite3_column_int64(use.get(), 0));
    if (rc != SQLITE_DONE) reportError("could not read progress from");
    return defaultValue;
  }

  void setInt(std::string_view key, int value) override {
    StatementUse use(connection_.set.get());
    use.bindKey(key);
    sqlite3_bind_int64(use.get(), 2, value);
    // Autocommit: the step is the whole transaction, committed (or rolled back) when it returns.
    if (sqlite3_step(use.get()) != SQLITE_DONE) {
      reportError("could not save progress to");
      return;
    }
    committed();
  }

  void setInts(std::span<const IntWrite> writes) override {
    sqlite3* db = connection_.db.get();
    // IMMEDIATE takes the write lock at once, so a busy file fails here rather than half-way.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      reportError("could not save progress to");
      return;
    }
    bool written = true;
    for (const auto& [key, value] : writes) {
      StatementUse use(connection_.set.get());
      use.bindKey(key);
      sqlite3_bind_int64(use.get(), 2, value);
      if (sqlite3_step(use.get()) != SQLITE_DONE) {
        written = false;
        break;
      }
    }
    if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      committed();
      return;
    }
    reportError("could not save progress to");
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  bool hasKey(std::string_view key) override {
    StatementUse use(connection_.get.get());
    use.bindKey(key);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) reportError("could not read progress from");
    return false;
  }

  std::vector<std::pair<std::string, int>> all() override {
    std::vector<std::pair<std::string, int>> entries;
    StatementUse use(connection_.all.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
      int size = sqlite3_column_bytes(use.get(), 0);
      entries.emplace_back(std::string(text != nullptr ? text : "", size),
                           clampToInt(sqlite3_column_int64(use.get(), 1)));
    }
    if (rc != SQLITE_DONE) reportError("could not read progress from");
    return entries;
  }

 private:
  void committed() {
    if (path_ != kMemoryPath && commitListener()) commitListener()();
  }

  // A full disk would otherwise print on every write of every frame; once per kind is enough.
  void reportError(const char* what) {
    std::string line = std::string("store: ") + what + " " + path_ + " (" +
                       sqlite3_errmsg(connection_.db.get()) + ")";
    if (reported_.insert(line).second) std::cerr << line << std::endl;
  }

  std::string path_;
  SaveLock lock_;  // before the connection, so the last checkpoint on closing is still under it
  Connection connection_;
  std::set<std::string> reported_;
};

StoreOpenResult inMemoryInstead(std::string message) {
  StoreOpenResult result;
  result.store = std::make_unique<MemoryStore>();
  result.message = std::move(message) + "; progress will not be kept this run";
  return result;
}

StoreOpenResult leftAlone(const std::string& path, const std::string& reason) {
  return inMemoryInstead("store: " + path + " is another program's database (" + reason + "), so it was left as it is");
}

StoreOpenResult onFile(std::unique_ptr<KeyValueStore> store, bool readOnly) {
  StoreOpenResult result;
  result.store = std::move(store);
  result.backing = readOnly ? StoreBacking::kReadOnlyFile : StoreBacking::kFile;
  return result;
}

}  // namespace

void setCommitListener(std::function<void()> listener) { commitListener() = std::move(listener); }

StoreOpenResult openSqliteStore(const std::string& path) {
  return openSqliteStore(path, Durability::kNormal);
}

StoreOpenResult openSqliteStore(const std::string& path, Durability durability) {
  return openSqliteStore(path, durability, std::time(nullptr));
}

StoreOpenResult openSqliteStore(const std::string& path, Durability durability, std::time_t movedAsideAt) {
  if (path == kMemoryPath) {
    OpenAttempt attempt = sqlite_store::tryOpen(path, durability);
    if (!attempt.connection) return inMemoryInstead("store: could not open " + path + " (" + attempt.reason + ")");
    StoreOpenResult result;
    result.store = std::make_unique<SqliteStore>(path, std::move(*attempt.connection));
    return result;
  }

  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) {
    return inMemoryInstead("store: could not create the folder " + parent.string() + " for " + path + " (" +
                           error.message() + ")");
  }

  // A device, pipe or folder is no save: SQLite would read it as empty, block on it or leave a
  // journal beside it.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return inMemoryInstead("store: " + path + " is not a regular file");
  }

  if (pathExists(path)) {
    if (std::optional<std::string> reason = sqlite_store::foreignAtFirstSight(path)) {
      return leftAlone(path, *reason);
    }
  }

  // Taken before anything is read: two games each writing totals from their own copy would
  // lose what the other saved.
  SaveLock lock;
  if (SaveLock::take(path, lock) == SaveLock::Outcome::kInUse) {
    StoreOpenResult result;
    result.store = std::make_unique<MemoryStore>();
    result.message = "store: " + path + " is in use by another game; one game at a time can use a save";
    result.inUse = true;
    return result;
  }

  OpenAttempt attempt = sqlite_store::tryOpen(path, durability);
  if (attempt.foreign) {
    return leftAlone(path, attempt.reason);
  }
  if (attempt.connection) {
    StoreOpenResult result =
        onFile(std::make_unique<SqliteStore>(path, std::move(*attempt.connection), std::move(lock)), attempt.readOnly);
    // Still worth opening: the progress so far shows, only new progress is lost.
    if (attempt.readOnly) {
      result.message = "store: " + path + " is read-only; progress made this run will not be kept";
    }
    return result;
  }
  if (!attempt.unreadable) {
    // A file that cannot be written (a full disk) may still be read: showing empty progress
    // would look as if it were lost.
    std::optional<OpenAttempt> reading = sqlite_store::readOnlyInstead(path, durability, attempt);
    if (reading && reading->foreign) return leftAlone(path, reading->reason);
    if (reading) {
      StoreOpenResult result =
          onFile(std::make_unique<SqliteStore>(path, std::move(*reading->connection), std::move(lock)), true);
      result.message = "store: " + path + " cannot be written (" + attempt.reason +
                       "), so it was opened read-only; progress made this run will not be kept";
      return result;
    }
    return inMemoryInstead("store: could not open " + path + " (" + attempt.reason + ")");
  }

  // The failed attempt's connection is closed by now, so the files can be renamed.
  const std::string unreadable = "store: " + path + " was unreadable (" + attempt.reason + ")";
  MoveResult moved = moveAside(path, movedAsideAt);
  if (moved.movedTo.empty()) {
    return inMemoryInstead(unreadable + "; " + moved.error);
  }
  OpenAttempt fresh = sqlite_store::tryOpen(path, durability);
  if (!fresh.connection) {
    StoreOpenResult fallback =
        inMemoryInstead(unreadable + "; moved it to " + moved.movedTo +
                        " but could not start a fresh store (" + fresh.reason + ")");
    fallback.movedAsideTo = moved.movedTo;
    return fallback;
  }
  // The lock is on the save's path, so it still covers the fresh file.
  StoreOpenResult result = onFile(std::make_unique<SqliteStore>(path, std::move(*fresh.connection), std::move(lock)),
                                  fresh.readOnly);
  result.movedAsideTo = moved.movedTo;
  result.message = unreadable + "; moved it to " + moved.movedTo + " and started fresh progress";
  return result;
}

}  // namespace engine
