#include "platform/store/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wasm_skip.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Returns an empty string for a file that is missing or can't be opened, so a comparison with
// non-empty content also covers the absent file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares file contents without printing kilobytes of binary when they differ.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Stops at the shorter length, so when one string is a prefix of the other the reported offset
  // is that length: "abc" against "abcd" gives byte 3.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "contents differ: " << actual.size() << " bytes vs " << expected.size()
         << " expected, first difference at byte " << at;
}

// Replaces the whole file. The stream's destructor flushes and closes it, so the content is there
// for other readers once this returns.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Every entry in `dir` whose name starts with `prefix`, sorted.
std::vector<std::string> entriesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  // Directory order is unspecified, hence the sort below; without it, comparing against a fixed
  // list would depend on the file system.
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `sql` on `path` with SQLite directly, as the sqlite3 tool would (rollback journal).
void runSql(const std::string& path, const std::string& sql) {
  // Closes its connection before returning. For a database in write-ahead mode that last close
  // folds the -wal into the main file, so callers can read the file's bytes straight afterwards.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The error pointer stays null on success, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs a one-value pragma or query on `path` with SQLite directly, bypassing the store.
std::string querySingleText(const std::string& path, const char* sql) {
  // Failures come back as text in angle brackets instead of stopping the test, so the caller's
  // comparison prints the cause. A query that yields no row takes the step-failed branch too.
  sqlite3* db = nullptr;
  std::string result = "<open failed>";
  // Opened without the create flag, so a missing file is reported rather than made by the act of
  // looking.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      result = std::string("<prepare failed: ") + sqlite3_errmsg(db) + ">";
    } else if (sqlite3_step(statement) == SQLITE_ROW) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      // Copied into the string here, because SQLite's text pointer dies with the statement.
      result = text != nullptr ? text : "<null>";
    } else {
      result = std::string("<step failed: ") + sqlite3_errmsg(db) + ">";
    }
    // Must come before the close: sqlite3_close refuses while a statement is open. After a failed
    // prepare the statement is null, which finalize ignores.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Formats local time as in 20260101-120000, 15 characters and a terminator, well within the
// buffer. It has to match the stamp the store puts in moved-aside names, since a test predicts
// such a name with it.
std::string stampAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Keys that would break a store that spliced text into SQL or mangled bytes.
std::vector<std::string> awkwardKeys() {
  // The entry with the embedded NUL passes its length, 8 + 1 + 3 = 12, because a plain literal
  // would end at the NUL. The empty key and the 1000-byte key cover the two ends of the length
  // range.
  return {
      "",
      "it's",
      "say \"cheese\"",
      "semi;colon;",
      "x'); DROP TABLE kv;--",
      "' OR '1'='1",
      "\\backslash\\",
      "100%_wild*",
      "tab\tand\nnewline",
      "Zürich straße",
      "ключ",
      "象が踏む",
      "🐘🦏 stomp",
      std::string("embedded\0nul", 12),
      std::string(1000, 'k'),
  };
}

// ---------------------------------------------------------------------------------------------
// The four operations, run against both stores so they behave the same.

struct StoreFactory {
  // Also becomes the suffix of the generated test names, so it must be unique and made of letters,
  // digits or underscores.
  std::string name;
  // Receives the test's own directory, so file-backed stores of different tests never meet.
  std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

// Names the store in test listings instead of dumping the factory's bytes.
void PrintTo(const StoreFactory& factory, std::ostream* out) { *out << factory.name; }

// Each test gets a new directory and a new store. The order of the members matters: they are
// destroyed in reverse, so the store closes its database before the directory object goes.
class StoreContractTest : public ::testing::TestWithParam<StoreFactory> {
 protected:
  void SetUp() override { store_ = GetParam().make(dir_); }

  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContractTest, AbsentKeyReadsZeroOrTheGivenDefault) {
  EXPECT_EQ(store_->getInt("never.written"), 0);
  EXPECT_EQ(store_->getInt("never.written", 42), 42);
  EXPECT_EQ(store_->getInt("never.written", -7), -7);
  EXPECT_FALSE(store_->hasKey("never.written"));
  // The reads above, with and without a default, must not have created the key.
  EXPECT_TRUE(store_->all().empty());
}

TEST_P(StoreContractTest, WrittenValueReadsBackAndHasKey) {
  store_->setInt("level.1.stars", 3);
  EXPECT_EQ(store_->getInt("level.1.stars"), 3);
  // The default applies only to absent keys, so 99 must not show.
  EXPECT_EQ(store_->getInt("level.1.stars", 99), 3);
  EXPECT_TRUE(store_->hasKey("level.1.stars"));
  EXPECT_FALSE(store_->hasKey("level.2.stars"));
  EXPECT_FALSE(store_->hasKey("level.1.star"));  // no prefix matching
}

TEST_P(StoreContractTest, ZeroIsStillAWrittenKey) {
  store_->setInt("coins", 0);
  EXPECT_TRUE(store_->hasKey("coins"));
  // A store that took 0 to mean absent would answer 5 here.
  EXPECT_EQ(store_->getInt("coins", 5), 0);
}

TEST_P(StoreContractTest, OverwriteReplacesTheValue) {
  store_->setInt("coins", 10);
  store_->setInt("coins", 250);
  store_->setInt("coins", -3);
  EXPECT_EQ(store_->getInt("coins"), -3);
  // Three writes to one key must leave one entry, not a history.
  ASSERT_EQ(store_->all().size(), 1u);
}

TEST_P(StoreContractTest, ExtremeValuesRoundTrip) {
  store_->setInt("min", INT_MIN);
  store_->setInt("max", INT_MAX);
  store_->setInt("minus.one", -1);
  EXPECT_EQ(store_->getInt("min"), INT_MIN);
  EXPECT_EQ(store_->getInt("max"), INT_MAX);
  EXPECT_EQ(store_->getInt("minus.one"), -1);
}

TEST_P(StoreContractTest, AwkwardKeysAreStoredVerbatim) {
  std::vector<std::string> keys = awkwardKeys();
  // Values run from -50 for key 0 to 104 for key 14, all different, so two keys that got mixed up
  // would show as a wrong value.
  for (size_t i = 0; i < keys.size(); ++i) store_->setInt(keys[i], static_cast<int>(i) * 11 - 50);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store_->hasKey(keys[i])) << "key #" << i;
    // INT_MIN is none of the written values, so a missing key can't pass for a present one.
    EXPECT_EQ(store_->getInt(keys[i], INT_MIN), static_cast<int>(i) * 11 - 50) << "key #" << i;
  }
  // The embedded NUL must not make "embedded" an alias of "embedded\0nul".
  EXPECT_FALSE(store_->hasKey("embedded"));

  std::vector<std::pair<std::string, int>> expected;
  for (size_t i = 0; i < keys.size(); ++i)
    expected.emplace_back(keys[i], static_cast<int>(i) * 11 - 50);
  // Pairs sort by key first, and std::string compares chars as unsigned bytes, the order that
  // all() has to return.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(store_->all(), expected);
}

TEST_P(StoreContractTest, AllIsSortedByKeyBytes) {
  // Written out of order; byte order puts uppercase before lowercase and UTF-8 after ASCII.
  const std::map<std::string, int> written = {{"zoo", 1},    {"Zoo", 2}, {"apple", 3},
                                              {"äpfel", 4},  {"a", 5},   {"level.10", 6},
                                              {"level.9", 7}};
  // Walks the map backwards, so "äpfel" is written first and "Zoo" last. A store that kept
  // insertion order would return the exact reverse.
  for (auto it = written.rbegin(); it != written.rend(); ++it)
    store_->setInt(it->first, it->second);
  std::vector<std::pair<std::string, int>> expected(written.begin(), written.end());
  // The comparison is by byte and not by number, so "level.10" comes before "level.9" because '1'
  // is less than '9'.
  EXPECT_EQ(store_->all(), expected);
  // This and the next check test the expectation itself, to make sure the data really covers both
  // ends of the byte order.
  EXPECT_EQ(expected.front().first, "Zoo");
  EXPECT_EQ(expected.back().first, "äpfel");
}

// Each contract test runs once per factory. The last lambda replaces the default index, so a test
// name ends in /Sqlite rather than /1.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    ::testing::Values(
        StoreFactory{
            "Memory",
            [](const TempDir&) { return std::unique_ptr<KeyValueStore>(new MemoryStore()); }},
        StoreFactory{
            "Sqlite",
            [](const TempDir& dir) { return openSqliteStore(dir.file("progress.db")).store; }},
        StoreFactory{"SqliteFull",
                     [](const TempDir& dir) {
                       // Same file name as the plain case but the stricter durability setting,
                       // which must not change what callers can observe.
                       return openSqliteStore(dir.file("progress.db"), Durability::kFull).store;
                     }},
        StoreFactory{"SqliteInMemory",
                     [](const TempDir&) { return openSqliteStore(":memory:").store; }}),
    [](const ::testing::TestParamInfo<StoreFactory>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The SQLite store's file.

class SqliteStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_.file("progress.db"); }

  // Opens the store at path() and insists it opened without complaint.
  std::unique_ptr<KeyValueStore> openClean() {
    // These are EXPECT checks because ASSERT only works in functions returning void. The test
    // therefore carries on after a failure here.
    StoreOpenResult opened = openSqliteStore(path());
    EXPECT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.movedAsideTo, "");
    // The move is required: the store is a member of a local object, which a return statement
    // doesn't move by itself, and a unique_ptr can't be copied.
    return std::move(opened.store);
  }

  // A valid database holding `count` keys, closed so its content is all in the main file.
  void writeValidDatabase(int count) {
    auto store = openClean();
    for (int i = 0; i < count; ++i) store->setInt("level." + std::to_string(i) + ".stars", i);
  }

  // Checks a corrupt file was moved aside intact and a working fresh store took its place.
  void expectMovedAsideAndFresh(const StoreOpenResult& opened, const std::string& original) {
    // An ASSERT that fails here ends only this helper, not the test that called it.
    ASSERT_NE(opened.store, nullptr);
    ASSERT_FALSE(opened.movedAsideTo.empty()) << opened.message;
    // The inner replace escapes the path's regex characters, so the dot in progress.db matches
    // just a dot. The rest wants eight date digits, six time digits and an optional counter, as in
    // .corrupt-20260101-120000-2.
    EXPECT_TRUE(std::regex_match(
        opened.movedAsideTo,
        std::regex(std::regex_replace(path(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                   R"(\.corrupt-\d{8}-\d{6}(-\d+)?)")))
        << opened.movedAsideTo;
    EXPECT_TRUE(sameBytes(readFile(opened.movedAsideTo), original))
        << "the moved file must be byte-identical";
    EXPECT_NE(opened.message.find(path()), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(opened.movedAsideTo), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("started fresh progress"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos) << "one line";
    // The fixed prefix must stand at position 0, not just somewhere in the message.
    EXPECT_EQ(opened.message.rfind("store: ", 0), 0u) << opened.message;

    EXPECT_TRUE(opened.store->all().empty());
    // Shows that the new store accepts writes. Some callers reopen the file later and look for
    // this 17.
    opened.store->setInt("after.recovery", 17);
    EXPECT_EQ(opened.store->getInt("after.recovery"), 17);
  }

  TempDir dir_;
};

// Each block closes its store before the next opens, so the values checked can only come from the
// file.
TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
  {
    auto store = openClean();
    store->setInt("level.1.stars", 3);
    store->setInt("coins", -12);
    store->setInt("x'); DROP TABLE kv;--", 5);
  }
  {
    auto store = openClean();
    EXPECT_EQ(store->getInt("level.1.stars"), 3);
    EXPECT_EQ(store->getInt("coins"), -12);
    EXPECT_EQ(store->getInt("x'); DROP TABLE kv;--"), 5);
    store->setInt("coins", 40);
    // One commit; the later write of a key wins.
    const IntWrite batch[] = {{"level.2.stars", 1}, {"coins", 45}, {"level.2.stars", 2}};
    store->setInts(batch);
    EXPECT_EQ(store->getInt("level.2.stars"), 2);
  }
  auto store = openClean();
  EXPECT_EQ(store->getInt("coins"), 45);
  EXPECT_EQ(store->getInt("level.2.stars"), 2);
  // The four are level.1.stars, coins, the key with the quote and level.2.stars; rewriting coins
  // adds none.
  EXPECT_EQ(store->all().size(), 4u);
}

TEST_F(SqliteStoreTest, UsesWalAndTheDocumentedTable) {
  { openClean()->setInt("a", 1); }
  // Write-ahead mode is recorded in the database file, so a new connection sees what the store
  // chose.
  EXPECT_EQ(querySingleText(path(), "PRAGMA journal_mode"), "wal");
  // The schema keeps the column definitions as they were typed, so even a change of spacing in the
  // store's statement fails this check.
  EXPECT_EQ(querySingleText(path(), "SELECT sql FROM sqlite_schema WHERE name = 'kv'"),
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
  EXPECT_EQ(querySingleText(path(), "SELECT typeof(value) FROM kv WHERE key = 'a'"), "integer");
  EXPECT_EQ(querySingleText(path(), "PRAGMA application_id"), std::to_string(0x53544D50));
}

TEST_F(SqliteStoreTest, AnUnstampedSaveWithOnlyTheProgressTableIsOursAndGetsStamped) {
  // Saves written before the stamp existed hold the kv table and nothing else.
  runSql(path(),
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
         "INSERT INTO kv VALUES('level.1.stars', 3);");
  // Confirms the starting point: a database made without setting the id reports 0, so the stamp
  // found below must come from the store.
  ASSERT_EQ(querySingleText(path(), "PRAGMA application_id"), "0");
  { EXPECT_EQ(openClean()->getInt("level.1.stars"), 3); }
  EXPECT_EQ(querySingleText(path(), "PRAGMA application_id"), std::to_string(0x53544D50));
  // A second open takes the stamped path, where the same data must still be accepted.
  EXPECT_EQ(openClean()->getInt("level.1.stars"), 3);
}

TEST_F(SqliteStoreTest, AnotherProgramsDatabaseIsNeitherWrittenNorMovedAside) {
  const char* ourTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;";
  struct Case {
    const char* name;
    std::string sql;
    const char* file = "progress.db";
    const char* reason = nullptr;  // the reason the message must give, where it matters
  };
  const char* otherShape = "its kv table differs from the progress table";
  for (const Case& c : std::vector<Case>{
           {"an address book", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '1');"},
           // Reading a database in this mode read-write would leave its -wal and -shm beside it.
           {"an address book in write-ahead mode",
            "PRAGMA journal_mode=WAL; CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('Ann');",
            "odd ?#% name.db"},
           // A trigger would run on every write the game made.
           {"a kv table with a trigger",
            std::string(ourTable) + "CREATE TABLE log(what TEXT);"
            "CREATE TRIGGER spy AFTER INSERT ON kv BEGIN INSERT INTO log VALUES(new.key); END;"},
           {"a kv table beside others", std::string(ourTable) + "CREATE TABLE notes(text TEXT);"},
           {"a kv table stamped by another program", std::string(ourTable) + "PRAGMA application_id = 7;"},
           // Tables called kv of other shapes: each would be stamped as ours, and its writes fail.
           {"a kv table with an integer key",
            "CREATE TABLE kv(key INTEGER PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO kv VALUES(1, 2);",
            "progress.db", otherShape},
           {"a kv table with a check",
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value < 0)) WITHOUT ROWID;",
            "progress.db", otherShape},
           {"a kv table with an extra column",
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT NULL) WITHOUT ROWID;",
            "progress.db", otherShape},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = dir.file(c.file);
    runSql(target, c.sql);
    const std::string before = readFile(target);

    StoreOpenResult opened = openSqliteStore(target);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.movedAsideTo, "");
    EXPECT_EQ(opened.message.rfind("store: " + target + " is another program's database (", 0), 0u)
        << opened.message;
    if (c.reason) {
      EXPECT_NE(opened.message.find(std::string("(") + c.reason + ")"), std::string::npos) << opened.message;
    }
    EXPECT_NE(opened.message.find("progress will not be kept"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos);
    opened.store->setInt("level.1.stars", 3);  // kept in memory only
    EXPECT_EQ(opened.store->getInt("level.1.stars"), 3);
    opened.store.reset();
    EXPECT_TRUE(sameBytes(readFile(target), before));
    EXPECT_EQ(entriesStartingWith(dir.path(), c.file), std::vector<std::string>{c.file});
  }
}

TEST_F(SqliteStoreTest, APathThatIsNoRegularFileIsRefused) {
  SKIP_IN_WASM("it makes a FIFO");
  const std::string pipe = dir_.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/null"), pipe}) {
    SCOPED_TRACE(target);
    StoreOpenResult opened = openSqliteStore(target);  // a pipe would block the open
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.message, "store: " + target + " is not a regular file; progress will not be kept this run");
    opened.store->setInt("k", 4);
    EXPECT_EQ(opened.store->getInt("k"), 4);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(target + suffix)) << suffix;
  }
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
  std::string nested = dir_.file("a/b/c/progress.db");
  StoreOpenResult opened = openSqliteStore(nested);
  EXPECT_EQ(opened.message, "");
  opened.store->setInt("k", 1);
  // Closes the store, so the reopen below reads the value from disk and not from a shared live
  // connection.
  opened.store.reset();
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(openSqliteStore(nested).store->getInt("k"), 1);
}

TEST_F(SqliteStoreTest, MemoryPathLeavesNoFile) {
  StoreOpenResult opened = openSqliteStore(":memory:");
  EXPECT_EQ(opened.message, "");
  opened.store->setInt("k", 1);
  EXPECT_EQ(opened.store->getInt("k"), 1);
  // The name is relative, so this looks in the current directory, where SQLite would have put a
  // file had it taken the name literally.
  EXPECT_FALSE(fs::exists(":memory:"));
}

// SQLite treats a zero-length file as an empty database, so there is nothing to rescue and
// openClean expects no message.
TEST_F(SqliteStoreTest, EmptyFileIsANewDatabaseNotACorruptOne) {
  writeFile(path(), "");
  auto store = openClean();
  store->setInt("k", 9);
  EXPECT_EQ(store->getInt("k"), 9);
  EXPECT_TRUE(entriesStartingWith(dir_.path(), "progress.db.corrupt").empty());
}

TEST_F(SqliteStoreTest, TextFileIsMovedAsideAndAFreshStoreStarts) {
  std::string text;
  // Makes 6090 bytes, more than a whole 4096-byte page, so the file is rejected for its content
  // and not for being short.
  for (int i = 0; i < 200; ++i) text += "this is my save game, line " + std::to_string(i) + "\n";
  writeFile(path(), text);

  StoreOpenResult opened = openSqliteStore(path());
  expectMovedAsideAndFresh(opened, text);
  // This is SQLite's own text for a bad file header, so the message must pass on the underlying
  // cause.
  EXPECT_NE(opened.message.find("file is not a database"), std::string::npos) << opened.message;
  opened.store.reset();

  // The fresh file is a proper store now: it reopens cleanly with the value written after recovery.
  EXPECT_EQ(openClean()->getInt("after.recovery"), 17);
  // Still one: the reopen above must not have moved the fresh file aside too.
  EXPECT_EQ(entriesStartingWith(dir_.path(), "progress.db.corrupt").size(), 1u);
}

TEST_F(SqliteStoreTest, GarbledDatabaseIsMovedAsideAndAFreshStoreStarts) {
  // 100 keys fill page 2 (the kv table's root) about half way up from its end.
  writeValidDatabase(100);
  ASSERT_FALSE(fs::exists(path() + "-wal")) << "a clean close checkpoints into the main file";
  std::string bytes = readFile(path());
  // Pages are 4096 bytes, so page 2 starts at offset 4096 and has to be complete before it is
  // damaged.
  ASSERT_GE(bytes.size(), 2u * 4096u);
  // Overwrites file offsets 5120 to 7167, inside page 2. The file header and the start of page 2
  // stay intact, so the damage shows only to a check that reads the table's contents.
  std::fill(bytes.begin() + 4096 + 1024, bytes.begin() + 4096 + 3072, '\x5a');
  writeFile(path(), bytes);

  StoreOpenResult opened = openSqliteStore(path());
  expectMovedAsideAndFresh(opened, bytes);
  // Nothing is salvaged from the damaged file; the replacement starts empty.
  EXPECT_FALSE(opened.store->hasKey("level.1.stars"));
}

TEST_F(SqliteStoreTest, GarbledPageHeaderIsMovedAside) {
  writeValidDatabase(100);
  std::string bytes = readFile(path());
  // The start of page 2 holds its b-tree header, whose first byte is the page type, and 0xff is
  // not a valid type. The file header on page 1 still looks right.
  std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 100, '\xff');
  writeFile(path(), bytes);

  StoreOpenResult opened = openSqliteStore(path());
  expectMovedAsideAndFresh(opened, bytes);
}

TEST_F(SqliteStoreTest, TruncatedDatabaseIsMovedAside) {
  writeValidDatabase(600);  // several pages, so cutting the file loses pages the root points to
  std::string bytes = readFile(path());
  // Makes sure the cut below really removes more than one page.
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // Keeps the schema page and the root of kv, so the file still opens as a database while the root
  // points to pages past its end.
  bytes.resize(2 * 4096);
  writeFile(path(), bytes);

  StoreOpenResult opened = openSqliteStore(path());
  expectMovedAsideAndFresh(opened, bytes);
}

TEST_F(SqliteStoreTest, CompanionFilesMoveWithTheCorruptFile) {
  const std::string text = "not a database at all";
  const std::string wal = std::string(5000, '\x42');
  writeFile(path(), text);
  writeFile(path() + "-wal", wal);
  writeFile(path() + "-shm", std::string(100, '\x43'));

  StoreOpenResult opened = openSqliteStore(path());
  expectMovedAsideAndFresh(opened, text);
  // A -wal left behind would sit beside the fresh database under the name SQLite expects for its
  // log, and the moved file would have lost its companion.
  EXPECT_TRUE(sameBytes(readFile(opened.movedAsideTo + "-wal"), wal));
  EXPECT_TRUE(fs::exists(opened.movedAsideTo + "-shm"));
  // Whatever -wal sits at the path now is the fresh store's own, not the old one.
  EXPECT_FALSE(readFile(path() + "-wal") == wal);
}

TEST_F(SqliteStoreTest, TakenCorruptNameGetsACounterAndIsNotOverwritten) {
  // The name for the moment of the move is taken, and so is its first counter: the store must
  // pick the next counter. The moment is fixed, so no clock decides which name is taken.
  constexpr std::time_t kMoment = 1767268800;  // 2026-01-01 in most time zones
  const std::string stamped = path() + ".corrupt-" + stampAt(kMoment);
  // Counters start at 2, so with the plain name and -2 taken the next free one is -3.
  const std::vector<std::string> taken = {stamped, stamped + "-2"};
  // Each file holds its own name, so swapping two of them would be noticed as well as overwriting
  // one.
  for (const auto& name : taken) writeFile(name, "earlier corrupt file " + name);
  writeFile(path(), "garbage garbage garbage");

  // Passing the moment in makes the store build the same stamp as stampAt did above.
  StoreOpenResult opened = openSqliteStore(path(), Durability::kNormal, kMoment);
  expectMovedAsideAndFresh(opened, "garbage garbage garbage");
  EXPECT_EQ(opened.movedAsideTo, stamped + "-3");
  for (const auto& name : taken) EXPECT_EQ(readFile(name), "earlier corrupt file " + name);
}

TEST_F(SqliteStoreTest, UncreatableFolderFallsBackToMemoryAndSaysSo) {
  // A regular file where a folder must go stops even root, unlike permission bits.
  writeFile(dir_.file("blocker"), "i am a file");
  const std::string blocked = dir_.file("blocker/stomptown/progress.db");

  StoreOpenResult opened = openSqliteStore(blocked);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.movedAsideTo, "");
  EXPECT_NE(opened.message.find(blocked), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("progress will not be kept"), std::string::npos) << opened.message;
  opened.store->setInt("k", 4);
  EXPECT_EQ(opened.store->getInt("k"), 4);
  // The file in the way must not be replaced by a folder to make the path work.
  EXPECT_EQ(readFile(dir_.file("blocker")), "i am a file");
}

// Runs `check` in a child process and returns its exit code.
int runChild(const std::function<int()>& check) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Runs `check` in a child process for which `folder` has `folderMode`, and returns its exit
// code. As root the child first becomes nobody, since root may write anywhere.
int runUnprivileged(const fs::path& tempDir, const fs::path& folder, mode_t folderMode,
                    const std::function<int()>& check) {
  // The exit code says what went wrong: small numbers come from the check, 90 and 91 from the
  // set-up, 100 plus the signal if the child was killed (111 for signal 11), and -1 if it never
  // started.
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // Order matters: ownership is changed while still root, and the group is dropped before the
      // user, because after setuid the process may no longer change its group.
      if (chown(tempDir.c_str(), kNobody, kNobody) != 0 ||
          chown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
          setuid(kNobody) != 0) {
        _exit(90);
      }
    }
    // By now the child owns the folder, either because it made it or through the chown above, so
    // it may set the mode.
    if (chmod(folder.c_str(), folderMode) != 0) _exit(91);
    // _exit skips destructors and exit handlers, so the child doesn't clean up objects it shares
    // by copy with the parent, such as the test's directory.
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(folder.c_str(), 0755);  // so the directory can be removed afterwards
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The browser copies the save to lasting storage from this listener: it must hear every
// committed write once, and nothing else.
TEST_F(SqliteStoreTest, CommitListenerHearsEachCommittedWriteOnce) {
  int commits = 0;
  setCommitListener([&] { ++commits; });
  struct Reset {
    ~Reset() { setCommitListener({}); }
  } reset;
  {
    auto store = openClean();
    EXPECT_EQ(commits, 0) << "opening commits no write of the player's";
    store->setInt("level.1.stars", 3);
    store->setInt("coins", 4);
    EXPECT_EQ(commits, 2);
    const IntWrite batch[] = {{"level.2.stars", 1}, {"coins", 5}, {"level.2.stars", 2}};
    store->setInts(batch);
    EXPECT_EQ(commits, 3) << "a batch is one commit";
    store->getInt("coins");
    store->hasKey("coins");
    store->all();
    EXPECT_EQ(commits, 3) << "reads commit nothing";
  }
  auto memory = openSqliteStore(":memory:");
  memory.store->setInt("coins", 1);
  EXPECT_EQ(commits, 3) << "a store in memory has nothing to keep";

  // A write that fails (a save that can only be read) is not a commit.
  SKIP_IN_WASM("the failed writes need a read-only save in a child process");
  const fs::path folder = dir_.path() / "shared";
  fs::create_directory(folder);
  const std::string target = (folder / "progress.db").string();
  openSqliteStore(target).store->setInt("level.1.stars", 3);
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  commits = 0;
  int code = runUnprivileged(dir_.path(), folder, 0755, [&] {
    StoreOpenResult opened = openSqliteStore(target);
    if (opened.store == nullptr || opened.backing != StoreBacking::kReadOnlyFile) return 100;
    if (dup2(open("/dev/null", O_WRONLY), STDERR_FILENO) < 0) return 101;  // the failed writes' reports
    opened.store->setInt("level.2.stars", 1);
    const IntWrite batch[] = {{"level.3.stars", 1}, {"coins", 5}};
    opened.store->setInts(batch);
    return commits;
  });
  EXPECT_EQ(code, 0) << "commits heard for failed writes (100+: the save did not open read-only)";
}

TEST_F(SqliteStoreTest, UnwritableFolderFallsBackToMemoryAndSaysSo) {
  SKIP_IN_WASM("it checks folder permissions in a child process");
  const fs::path folder = dir_.path() / "locked";
  fs::create_directory(folder);
  const std::string target = (folder / "progress.db").string();
  int code = runUnprivileged(dir_.path(), folder, 0555, [&] {
    StoreOpenResult opened = openSqliteStore(target);
    if (opened.store == nullptr) return 1;
    if (opened.message.find(target) == std::string::npos) return 2;
    if (opened.message.find("progress will not be kept") == std::string::npos) return 3;
    opened.store->setInt("k", 4);
    return opened.store->getInt("k") == 4 ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(SqliteStoreTest, CorruptFileThatCannotBeMovedStaysAndTheGameGoesOn) {
  SKIP_IN_WASM("it checks folder permissions in a child process");
  const fs::path folder = dir_.path() / "locked";
  fs::create_directory(folder);
  const std::string target = (folder / "progress.db").string();
  writeFile(target, "not a database, and stuck here");
  int code = runUnprivileged(dir_.path(), folder, 0555, [&] {
    StoreOpenResult opened = openSqliteStore(target);
    if (opened.store == nullptr) return 1;
    if (!opened.movedAsideTo.empty()) return 2;
    if (opened.message.find("was unreadable") == std::string::npos) return 3;
    if (opened.message.find("could not move it aside") == std::string::npos) return 4;
    if (opened.message.find("progress will not be kept") == std::string::npos) return 5;
    opened.store->setInt("k", 4);
    return opened.store->getInt("k") == 4 ? 0 : 6;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readFile(target), "not a database, and stuck here");
  EXPECT_EQ(entriesStartingWith(folder, "progress.db").size(), 1u);
}

TEST_F(SqliteStoreTest, ReadOnlyFileStillShowsProgressAndSaysNewProgressIsNotKept) {
  SKIP_IN_WASM("it checks file permissions in a child process");
  struct Case {
    const char* madeBy;
    std::function<void(const std::string&)> write;
  };
  for (const Case& c : std::vector<Case>{
           {"the game (WAL)", [](const std::string& target) { openSqliteStore(target).store->setInt("level.1.stars", 3); }},
           // Rollback journal and no stamp, which a read-only file can be given neither of.
           {"the sqlite3 tool",
            [](const std::string& target) {
              runSql(target,
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                     "INSERT INTO kv VALUES('level.1.stars', 3);");
            }},
       }) {
    SCOPED_TRACE(c.madeBy);
    TempDir dir;
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    const std::string target = (folder / "progress.db").string();
    c.write(target);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const std::string before = readFile(target);
    int code = runUnprivileged(dir.path(), folder, 0755, [&] {
      StoreOpenResult opened = openSqliteStore(target);
      if (opened.store == nullptr) return 1;
      if (opened.message != "store: " + target + " is read-only; progress made this run will not be kept")
        return 2;
      if (opened.store->getInt("level.1.stars") != 3) return 3;
      if (dup2(open("/dev/null", O_WRONLY), STDERR_FILENO) < 0) return 4;  // the failed write's report
      opened.store->setInt("level.2.stars", 1);
      const IntWrite batch[] = {{"level.3.stars", 1}, {"coins", 5}};
      opened.store->setInts(batch);  // fails as a whole, and leaves no transaction open
      if (opened.store->hasKey("level.3.stars") || opened.store->hasKey("coins")) return 6;
      return opened.store->getInt("level.1.stars") == 3 ? 0 : 5;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sameBytes(readFile(target), before));
  }
}

TEST_F(SqliteStoreTest, PathThatIsAFolderFallsBackToMemoryAndIsLeftAlone) {
  fs::create_directory(path());
  // A file inside proves the folder was neither replaced nor emptied.
  writeFile(path() + "/keep.txt", "mine");

  StoreOpenResult opened = openSqliteStore(path());
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.movedAsideTo, "");
  EXPECT_NE(opened.message.find("progress will not be kept"), std::string::npos) << opened.message;
  opened.store->setInt("k", 4);
  EXPECT_EQ(opened.store->getInt("k"), 4);
  EXPECT_EQ(readFile(path() + "/keep.txt"), "mine");
}

TEST_F(SqliteStoreTest, ForeignKvTableIsLeftInPlace) {
  // A real database, just not ours: not corrupt, so it must not be moved, only not used.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    // The table has the store's name but other columns, so the name alone must not make the
    // database count as its own.
    ASSERT_EQ(sqlite3_exec(
                  db, "CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('a', x'00');",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::string before = readFile(path());

  StoreOpenResult opened = openSqliteStore(path());
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.movedAsideTo, "");
  EXPECT_NE(opened.message.find(path()), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("progress will not be kept"), std::string::npos) << opened.message;
  // Closes first, so that the comparison includes whatever closing might write.
  opened.store.reset();
  EXPECT_TRUE(sameBytes(readFile(path()), before));
  EXPECT_TRUE(entriesStartingWith(dir_.path(), "progress.db.corrupt").empty());
}

TEST_F(SqliteStoreTest, ASaveIsOpenedByOneStoreAtATime) {
  SKIP_IN_WASM("the save lock needs flock, which the wasm libc lacks (a page runs one game)");
  {
    auto first = openClean();
    first->setInt("coins", 500);
    StoreOpenResult second = openSqliteStore(path());
    ASSERT_NE(second.store, nullptr);
    EXPECT_EQ(second.message, "store: " + path() + " is in use by another game; one game at a time can use a save");
    // Nothing of the save was read into the refused store, and nothing it is given reaches the file.
    EXPECT_FALSE(second.store->hasKey("coins"));
    second.store->setInt("coins", 0);
    EXPECT_EQ(first->getInt("coins"), 500);
  }
  // Once the first store is closed the save opens as before.
  EXPECT_EQ(openClean()->getInt("coins"), 500);
}

// ---------------------------------------------------------------------------------------------
// Child processes: killed mid-write, and out of disk space.

int valueFor(int index) { return (index % 2 == 0 ? 1 : -1) * (index * 7 + 1); }
std::string keyFor(int index) { return "k" + std::to_string(index); }

// Reads one int the child wrote to the pipe; false at end of file.
bool readIndex(int fd, int& index) {
  ssize_t got;
  do {
    // Each index is written in one small write, which a pipe keeps whole, so a read gives a full
    // int, or 0 once every write end is closed. An interrupted read is tried again.
    got = read(fd, &index, sizeof index);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof index);
}

TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveSigkill) {
  SKIP_IN_WASM("it kills child processes");
  constexpr int kRounds = 4;
  int next = 0;  // the first key the next child writes; each round carries on the same file
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Child: write until killed, acknowledging each write only after setInt returned.
      close(fds[0]);
      signal(SIGPIPE, SIG_IGN);
      StoreOpenResult opened = openSqliteStore(path());
      if (!opened.message.empty()) _exit(2);
      for (int i = next; i < 10'000'000; ++i) {
        opened.store->setInt(keyFor(i), valueFor(i));
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
      }
      _exit(4);
    }
    close(fds[1]);

    // Kill at a different point each round, right after an acknowledgement while the child is
    // already inside its next write.
    const int killAt = next + 200 + round * 137;
    int lastAcked = -1;
    int index;
    while (readIndex(fds[0], index)) {
      lastAcked = index;
      if (index >= killAt) {
        kill(child, SIGKILL);
        break;
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (readIndex(fds[0], index)) lastAcked = index;  // acks already in the pipe count too
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended on its own, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_GE(lastAcked, killAt);

    EXPECT_EQ(querySingleText(path(), "PRAGMA integrity_check"), "ok");
    auto store = openClean();
    for (int i = 0; i <= lastAcked; ++i) {
      ASSERT_EQ(store->getInt(keyFor(i), INT_MIN), valueFor(i)) << keyFor(i) << " was acknowledged";
    }
    // The write in flight at the kill may or may not have landed, but never half or wrong.
    int inFlight = store->getInt(keyFor(lastAcked + 1), INT_MIN);
    EXPECT_TRUE(inFlight == INT_MIN || inFlight == valueFor(lastAcked + 1));
    EXPECT_FALSE(store->hasKey(keyFor(lastAcked + 2)));
    next = lastAcked + 1;
  }
}

TEST_F(SqliteStoreTest, FullDiskIsReportedOnceAndDoesNotCrash) {
  SKIP_IN_WASM("it fills the disk with a file size limit in a child process");
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Child: cap the size of any file it writes, as a full disk would, and keep writing.
    close(errPipe[0]);
    dup2(errPipe[1], STDERR_FILENO);
    StoreOpenResult opened = openSqliteStore(path());
    if (!opened.message.empty()) _exit(2);
    opened.store->setInt("saved.before", 5);
    signal(SIGXFSZ, SIG_IGN);  // so an oversized write fails with EFBIG instead of killing us
    struct rlimit limit = {64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    for (int i = 0; i < 200; ++i)
      opened.store->setInt(std::string(3000, 'a') + std::to_string(i), i);
    // Still running and still answering from what was saved.
    if (opened.store->getInt("saved.before") != 5) _exit(4);
    opened.store.reset();
    _exit(0);
  }
  close(errPipe[1]);
  std::string errors;
  char buffer[4096];
  ssize_t got;
  while ((got = read(errPipe[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) errors.append(buffer, static_cast<size_t>(got));
  }
  close(errPipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child died of signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << errors;

  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty()) << "a failed write must be reported";
  for (const auto& line : lines) {
    EXPECT_EQ(line.rfind("store: could not save progress to " + path(), 0), 0u) << line;
  }
  std::vector<std::string> distinct = lines;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), lines.size()) << "each distinct error once:\n" << errors;
  EXPECT_LT(lines.size(), 5u) << errors;

  // What was saved before the disk filled is intact.
  EXPECT_EQ(querySingleText(path(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(openClean()->getInt("saved.before"), 5);
}

// A disk so full that nothing can be written at start-up (not even the file SQLite keeps beside a
// save in write-ahead mode): the save is still read, read-only, including what a killed game left
// in its write-ahead log, and nothing of it changes.
TEST_F(SqliteStoreTest, FullDiskAtStartUpStillShowsTheProgressReadOnly) {
  SKIP_IN_WASM("it fills the disk with a file size limit in a child process");
  struct Case {
    const char* name;
    bool killed;  // the last game was killed, so its last write is still in the -wal
  };
  for (const Case& c : {Case{"closed", false}, Case{"killed", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = dir.file("progress.db");
    {
      StoreOpenResult opened = openSqliteStore(target);
      opened.store->setInt("Score", 1234);
      if (c.killed) {
        opened.store->setInt("SelectedHorse1", 1);
        // The files as a kill would leave them: the main file and the -wal, not yet checkpointed.
        fs::copy_file(target, dir.file("copy.db"));
        fs::copy_file(target + "-wal", dir.file("copy.db-wal"));
      }
    }
    const std::string save = c.killed ? dir.file("copy.db") : target;
    const std::string before = readFile(save);
    const std::string walBefore = readFile(save + "-wal");
    int code = runChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // so a write past the limit fails with EFBIG instead of killing us
      struct rlimit none = {0, 0};
      if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 1;
      if (dup2(open("/dev/null", O_WRONLY), STDERR_FILENO) < 0) return 2;  // the failed write's report
      StoreOpenResult opened = openSqliteStore(save);
      if (opened.message.rfind("store: " + save + " cannot be written (", 0) != 0) return 3;
      if (opened.message.find("), so it was opened read-only; progress made this run will not be kept") ==
          std::string::npos)
        return 4;
      if (opened.store->getInt("Score") != 1234) return 5;
      if (c.killed && opened.store->getInt("SelectedHorse1") != 1) return 6;
      opened.store->setInt("Score", 0);
      return opened.store->getInt("Score") == 1234 ? 0 : 7;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sameBytes(readFile(save), before));
    EXPECT_TRUE(sameBytes(readFile(save + "-wal"), walBefore));
  }
}

// ---------------------------------------------------------------------------------------------

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value unsets the variable, while an empty string sets it to empty; the path tests need
  // both.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied to a string because setenv may invalidate the pointer from getenv. An empty optional
    // records that the variable was not set at all.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the earlier state, set or unset. Nested instances unwind in reverse order, so they
  // restore correctly even for the same variable.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultStorePathTest, UsesXdgDataHome) {
  ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
  // HOME is set as well, to show that XDG_DATA_HOME wins when both are usable.
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(defaultStorePath(), "/data/home/stomptown/progress.db");
}

TEST(DefaultStorePathTest, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
  ScopedEnv home("HOME", "/home/player");
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    // Lives for one pass of the loop, so each value starts from the original environment.
    ScopedEnv xdg("XDG_DATA_HOME", value);
    EXPECT_EQ(defaultStorePath(), "/home/player/.local/share/stomptown/progress.db")
        << (value != nullptr ? value : "(unset)");
  }
}

}  // namespace
}  // namespace engine
