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

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";
// Long enough to ride out another copy of the game checkpointing; short enough not to look hung.
constexpr int kBusyTimeoutMs = 2000;
// Stamped in the file header of every store, so that another program's database given as the save
// is recognised and left alone ("STMP").
constexpr int kApplicationId = 0x53544D50;

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";
// The table as SQLite records it once kSchemaSql made it: every save of ours holds exactly this.
constexpr const char* kTableSql = "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kGetSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kAllSql = "SELECT key, value FROM kv ORDER BY key";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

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

// An open, verified database with its statements prepared once for the life of the store.
// `db` comes first so it is destroyed last, after the statements that belong to it.
struct Connection {
  Db db;
  Statement get;
  Statement set;
  Statement all;
};

struct OpenAttempt {
  std::optional<Connection> connection;  // set when the store is usable
  bool unreadable = false;               // the file is not a database or is corrupt
  bool readOnly = false;                 // usable, but SQLite could only open it for reading
  bool foreign = false;                  // a sound database of another program: never touched
  int code = SQLITE_OK;                  // SQLite's code for the failure
  std::string reason;                    // why it failed, in SQLite's words
};

// How a connection is opened: to read and write, or, for a file that cannot be written, to read.
enum class OpenMode {
  kReadWrite,
  // Read only, in exclusive locking mode: a save in write-ahead mode is then read, write-ahead log
  // included, without the shared-memory file SQLite would otherwise have to create or grow.
  kReadOnly,
  // Read only the main file, with no locks and nothing created beside it. A write-ahead log that
  // a killed game left is not read (it stays on disk for the next start), so recent progress may
  // be missing; the last resort for showing progress at all.
  kImmutable,
};

// Only these say the file itself is bad; anything else (locked, read-only, missing folder, I/O
// error) may pass, so such a file is left where it is.
bool meansUnreadable(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenAttempt failure(sqlite3* db, int rc) {
  OpenAttempt attempt;
  attempt.unreadable = meansUnreadable(rc);
  attempt.code = rc;
  attempt.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return attempt;
}

// The integrity check answers "*** in database main ***\nPage 2: ..."; the message must be one
// line.
std::string oneLine(std::string text) {
  const std::string banner = "*** in database main ***\n";
  if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

// The first column of the one row `sql` answers; nothing when it fails, with `rc` saying why.
std::optional<int> singleInt(sqlite3* db, const char* sql, int& rc) {
  Statement statement = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return std::nullopt;
  rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return std::nullopt;
  rc = SQLITE_OK;
  return sqlite3_column_int(statement.get(), 0);
}

// Ours: stamped with our id, or unstamped and holding nothing but a kv table of exactly our
// shape (a new file, or a save from before the stamp). Anything else belongs to someone else and
// is never written; the answer is why not, or nothing for ours. `rc` says when the file could not
// be asked.
std::optional<std::string> foreignReason(sqlite3* db, int& rc) {
  std::optional<int> id = singleInt(db, "PRAGMA application_id", rc);
  if (!id) return std::nullopt;
  std::optional<int> others =
      singleInt(db, "SELECT count(*) FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'kv')", rc);
  if (!others) return std::nullopt;
  if (*id == kApplicationId) return std::nullopt;
  if (*id != 0) return "its application id is " + std::to_string(*id);
  if (*others != 0) return "it holds tables other than the progress table";
  // Another program's kv table (another key type, a check, more columns) would be stamped as
  // ours and then refuse every write.
  std::optional<int> otherShape = singleInt(
      db, ("SELECT count(*) FROM sqlite_schema WHERE name = 'kv' AND sql IS NOT '" + std::string(kTableSql) + "'").c_str(),
      rc);
  if (!otherShape) return std::nullopt;
  if (*otherShape != 0) return "its kv table differs from the progress table";
  return std::nullopt;
}

// `path` as a read-only, immutable URI: no locks, and nothing created beside the file.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      constexpr const char* kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

// The same question asked through a read-only, immutable connection, which creates no -wal or
// -shm beside a database in write-ahead mode: another program's file is then recognised without
// leaving anything of ours next to it. Nothing when the file cannot be read that way (not a
// database, say); the read-write open then decides.
std::optional<std::string> foreignAtFirstSight(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return std::nullopt;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  std::optional<std::string> reason = foreignReason(db.get(), rc);
  return rc == SQLITE_OK ? reason : std::nullopt;
}

// Opens `path` and proves it usable: integrity check, schema, statements, then WAL.
OpenAttempt tryOpen(const std::string& path, Durability durability, OpenMode mode = OpenMode::kReadWrite) {
  sqlite3* raw = nullptr;
  int rc = mode == OpenMode::kImmutable
               ? sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
           : mode == OpenMode::kReadOnly
               ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr)
               : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return failure(db.get(), rc);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file is proven good, closing must not checkpoint: a file we move aside keeps its
  // -wal exactly as it was. A connection that only reads never checkpoints.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // A file's own triggers, views and schema edits cannot reach past the database's contents.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  if (mode == OpenMode::kReadOnly) {
    // Both before the first read: the locking mode decides how the write-ahead log is read.
    rc = sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
  }

  {
    std::optional<std::string> reason = foreignReason(db.get(), rc);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
    if (reason) {
      OpenAttempt attempt;
      attempt.foreign = true;
      attempt.reason = *reason;
      return attempt;
    }
  }

  // The check runs before anything writes, so a bad file is moved aside byte for byte.
  {
    Statement check = prepare(db.get(), "PRAGMA quick_check(1)", rc);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db.get(), rc);
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string result = text != nullptr ? text : "";
    if (result != "ok") {
      OpenAttempt attempt;
      attempt.unreadable = true;
      attempt.reason = "integrity check failed: " + oneLine(result);
      return attempt;
    }
  }
  if (mode == OpenMode::kReadWrite) {
    rc = sqlite3_exec(db.get(), kSchemaSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
  }

  Connection connection;
  // A kv table of another shape fails here; that is not corruption, so the file stays put, and
  // untouched, since nothing has written to it yet.
  connection.get = prepare(db.get(), kGetSql, rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc);
  connection.set = prepare(db.get(), kSetSql, rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc);
  connection.all = prepare(db.get(), kAllSql, rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc);

  // A file that cannot be written keeps its stamp (or lack of one) and its journal mode, and is
  // read as it is.
  const bool readOnly = mode != OpenMode::kReadWrite || sqlite3_db_readonly(db.get(), "main") == 1;
  if (!readOnly) {
    // Only now that the statements proved the kv table's shape is the file known to be ours.
    rc = sqlite3_exec(db.get(), ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
    // The pragma answers with a row naming the mode now in force; it only takes effect when
    // stepped. A file system without shared memory keeps the old mode, which is still safe.
    Statement walMode = prepare(db.get(), "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return failure(db.get(), rc);
    rc = sqlite3_step(walMode.get());
    if (rc != SQLITE_ROW) return failure(db.get(), rc);
  }
  const char* syncSql =
      durability == Durability::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  rc = sqlite3_exec(db.get(), syncSql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(db.get(), rc);

  // Proven good: a clean exit may now checkpoint and leave a single file behind.
  if (mode == OpenMode::kReadWrite) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  OpenAttempt attempt;
  // SQLite quietly opens a file it may not write read-only; the player should hear of it now.
  attempt.readOnly = readOnly;
  connection.db = std::move(db);
  attempt.connection = std::move(connection);
  return attempt;
}

// A file that SQLite could not open for writing, read so its progress still shows. Nothing when
// it cannot be read either; a file moved aside is only ever one the read-write open found bad.
std::optional<OpenAttempt> readOnlyInstead(const std::string& path, Durability durability, const OpenAttempt& failed) {
  // Locked by another program (the sqlite3 tool, say): reading past its locks could show a file
  // half-way through a change.
  const int primary = failed.code & 0xff;
  if (failed.unreadable || failed.foreign || primary == SQLITE_BUSY || primary == SQLITE_LOCKED || !pathExists(path))
    return std::nullopt;
  OpenAttempt attempt = tryOpen(path, durability, OpenMode::kReadOnly);
  // The main file alone may be mid-way through a rollback journal's change; only read it when
  // no journal says so.
  if (!attempt.connection && !attempt.foreign && !pathExists(path + "-journal"))
    attempt = tryOpen(path, durability, OpenMode::kImmutable);
  if (attempt.connection || attempt.foreign) return attempt;
  return std::nullopt;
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
    }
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
    if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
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

StoreOpenResult openSqliteStore(const std::string& path) {
  return openSqliteStore(path, Durability::kNormal);
}

StoreOpenResult openSqliteStore(const std::string& path, Durability durability) {
  return openSqliteStore(path, durability, std::time(nullptr));
}

StoreOpenResult openSqliteStore(const std::string& path, Durability durability, std::time_t movedAsideAt) {
  if (path == kMemoryPath) {
    OpenAttempt attempt = tryOpen(path, durability);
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
    if (std::optional<std::string> reason = foreignAtFirstSight(path)) {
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

  OpenAttempt attempt = tryOpen(path, durability);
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
    std::optional<OpenAttempt> reading = readOnlyInstead(path, durability, attempt);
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
  OpenAttempt fresh = tryOpen(path, durability);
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
