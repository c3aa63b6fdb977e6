#include "platform/store/store_cached.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Writes a value into the file with SQLite directly, as another process would.
void writeBehindTheStore(const std::string& path, const char* key, int value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::string sql = "INSERT INTO kv(key, value) VALUES('" + std::string(key) + "', " + std::to_string(value) +
                    ") ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store whose writes can be made to fail, as a full disk or a read-only file makes them: the
// write is dropped and the caller is not told.
class FlakyStore final : public KeyValueStore {
 public:
  bool failing = false;

  int getInt(std::string_view key, int defaultValue) override { return held_.getInt(key, defaultValue); }
  void setInt(std::string_view key, int value) override {
    if (!failing) held_.setInt(key, value);
  }
  void setInts(std::span<const IntWrite> writes) override {
    if (!failing) held_.setInts(writes);
  }
  bool hasKey(std::string_view key) override { return held_.hasKey(key); }
  std::vector<std::pair<std::string, int>> all() override { return held_.all(); }

 private:
  MemoryStore held_;
};

TEST(CachedStore, ReadsWhatWasWrittenAndTheFileHoldsItToo) {
  TempDir dir;
  const std::string path = dir.file("progress.db");
  {
    StoreOpenResult opened = openCachedSqliteStore(path);
    ASSERT_EQ(opened.message, "");
    KeyValueStore& store = *opened.store;
    struct Case {
      const char* key;
      int value;
    };
    for (Case c : {Case{"level.1.stars", 3}, Case{"Coins", 0}, Case{"min", INT_MIN}, Case{"max", INT_MAX},
                   Case{"level.1.stars", 2}}) {
      store.setInt(c.key, c.value);
      EXPECT_EQ(store.getInt(c.key, 7), c.value) << c.key;
      EXPECT_TRUE(store.hasKey(c.key)) << c.key;
    }
    EXPECT_FALSE(store.hasKey("never"));
    EXPECT_EQ(store.getInt("never", 7), 7);
  }
  // Reopened, with and without the copy: everything reached the file.
  std::vector<std::pair<std::string, int>> expected = {
      {"Coins", 0}, {"level.1.stars", 2}, {"max", INT_MAX}, {"min", INT_MIN}};
  EXPECT_EQ(openSqliteStore(path).store->all(), expected);
  EXPECT_EQ(openCachedSqliteStore(path).store->all(), expected);
}

TEST(CachedStore, StartsFromWhatTheFileHoldsAndThenReadsOnlyItsCopy) {
  TempDir dir;
  const std::string path = dir.file("progress.db");
  openSqliteStore(path).store->setInt("ENV2", 1);
  StoreOpenResult opened = openCachedSqliteStore(path);
  EXPECT_EQ(opened.store->getInt("ENV2"), 1);

  // The game is the file's only writer: a change made behind its back is not read back.
  writeBehindTheStore(path, "ENV2", 5);
  EXPECT_EQ(opened.store->getInt("ENV2"), 1);
  // Its own next write wins in the file as in the copy.
  opened.store->setInt("ENV2", 2);
  EXPECT_EQ(opened.store->getInt("ENV2"), 2);
  opened.store.reset();  // the save is this store's alone while it is open
  EXPECT_EQ(openSqliteStore(path).store->getInt("ENV2"), 2);
}

TEST(CachedStore, AWriteThatFailsLeavesTheCopyAsTheStoreIs) {
  auto flaky = std::make_unique<FlakyStore>();
  FlakyStore& inner = *flaky;
  inner.setInt("level.1.stars", 2);
  CachedStore store(std::move(flaky));

  inner.failing = true;
  store.setInt("level.1.stars", 3);  // an overwrite that fails
  store.setInt("fresh", 1);          // a first write that fails
  EXPECT_EQ(store.getInt("level.1.stars"), 2);
  EXPECT_FALSE(store.hasKey("fresh"));
  EXPECT_EQ(store.getInt("fresh", -1), -1);
  std::vector<std::pair<std::string, int>> before = {{"level.1.stars", 2}};
  EXPECT_EQ(store.all(), before);

  // Once writes land again, so does the copy.
  inner.failing = false;
  store.setInt("level.1.stars", 3);
  store.setInt("fresh", 1);
  EXPECT_EQ(store.getInt("level.1.stars"), 3);
  EXPECT_EQ(store.getInt("fresh"), 1);
  std::vector<std::pair<std::string, int>> after = {{"fresh", 1}, {"level.1.stars", 3}};
  EXPECT_EQ(store.all(), after);
}

TEST(CachedStore, AFailedWriteOfTheValueAlreadyHeldStillReadsIt) {
  // The read-back cannot tell this from success, and need not: the store holds the value.
  auto flaky = std::make_unique<FlakyStore>();
  FlakyStore& inner = *flaky;
  inner.setInt("Coins", 40);
  CachedStore store(std::move(flaky));
  inner.failing = true;
  store.setInt("Coins", 40);
  EXPECT_EQ(store.getInt("Coins"), 40);
  EXPECT_TRUE(store.hasKey("Coins"));
}

}  // namespace
}  // namespace engine
