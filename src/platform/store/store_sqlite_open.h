#pragma once

// Opening the SQLite save: the checks a file passes before the store uses it. Only the SQLite
// store's own files include this.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/store/store.h"

namespace engine::sqlite_store {

inline constexpr const char* kMemoryPath = ":memory:";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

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

/// Why another program's database at `path` is not ours, asked without writing anything
/// beside it; nothing when it is ours or cannot be read that way.
std::optional<std::string> foreignAtFirstSight(const std::string& path);
/// Opens `path` and proves it usable: integrity check, schema, statements, then WAL.
OpenAttempt tryOpen(const std::string& path, Durability durability, OpenMode mode = OpenMode::kReadWrite);
/// A file that SQLite could not open for writing, opened to be read; nothing when it cannot be.
std::optional<OpenAttempt> readOnlyInstead(const std::string& path, Durability durability, const OpenAttempt& failed);

}  // namespace engine::sqlite_store
