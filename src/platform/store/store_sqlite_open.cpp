// Opening the SQLite save: every check a file passes, in the order they run.
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/store/store_files.h"
#include "platform/store/store_sqlite_open.h"

namespace engine::sqlite_store {
namespace {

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

}  // namespace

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
OpenAttempt tryOpen(const std::string& path, Durability durability, OpenMode mode) {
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

}  // namespace engine::sqlite_store
