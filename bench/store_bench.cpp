// Cost of the progress store's operations: SQLite at both durability levels, and the memory store
// for comparison. Run a Release build, e.g.
//   build/release/bench/stomptown_bench --benchmark_filter=Store --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
// The SQLite figures use wall-clock time: an fsync sleeps, and CPU time would hide it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace engine {
namespace {

// The game keeps a few dozen progress keys; writes and reads cycle through that many.
constexpr int kKeyCount = 64;

// A fresh directory under $TMPDIR (or /tmp) for one benchmark run, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                          "/stomptown-store-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<std::string> progressKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeyCount; ++i) keys.push_back("level." + std::to_string(i) + ".stars");
  return keys;
}

// Opens a SQLite store in `dir` holding every progress key; null (and the benchmark skipped) on
// failure.
std::unique_ptr<KeyValueStore> openFilledStore(benchmark::State& state, const BenchDir& dir,
                                               Durability durability) {
  if (!dir.ok()) {
    state.SkipWithError("could not make a temp directory");
    return nullptr;
  }
  StoreOpenResult opened = openSqliteStore(dir.file("progress.db"), durability);
  if (!opened.message.empty()) {
    state.SkipWithError(opened.message.c_str());
    return nullptr;
  }
  std::vector<std::string> keys = progressKeys();
  for (int i = 0; i < kKeyCount; ++i) opened.store->setInt(keys[i], i);
  return std::move(opened.store);
}

void runWrites(benchmark::State& state, KeyValueStore& store) {
  std::vector<std::string> keys = progressKeys();
  int i = 0;
  for (auto _ : state) {
    store.setInt(keys[i % kKeyCount], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void runReads(benchmark::State& state, KeyValueStore& store) {
  std::vector<std::string> keys = progressKeys();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getInt(keys[i % kKeyCount]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StoreSqliteWrite(benchmark::State& state, Durability durability) {
  BenchDir dir;
  auto store = openFilledStore(state, dir, durability);
  if (store) runWrites(state, *store);
}
BENCHMARK_CAPTURE(BM_StoreSqliteWrite, normal, Durability::kNormal)->UseRealTime();
BENCHMARK_CAPTURE(BM_StoreSqliteWrite, full, Durability::kFull)->UseRealTime();

void BM_StoreSqliteRead(benchmark::State& state, Durability durability) {
  BenchDir dir;
  auto store = openFilledStore(state, dir, durability);
  if (store) runReads(state, *store);
}
BENCHMARK_CAPTURE(BM_StoreSqliteRead, normal, Durability::kNormal)->UseRealTime();
BENCHMARK_CAPTURE(BM_StoreSqliteRead, full, Durability::kFull)->UseRealTime();

// The state dump reads everything at once.
void BM_StoreSqliteAll(benchmark::State& state) {
  BenchDir dir;
  auto store = openFilledStore(state, dir, Durability::kNormal);
  if (!store) return;
  for (auto _ : state) benchmark::DoNotOptimize(store->all());
}
BENCHMARK(BM_StoreSqliteAll)->UseRealTime();

// What start-up pays: open, integrity check, schema, statements.
void BM_StoreSqliteOpen(benchmark::State& state) {
  BenchDir dir;
  if (!openFilledStore(state, dir, Durability::kNormal)) return;
  for (auto _ : state) {
    StoreOpenResult opened = openSqliteStore(dir.file("progress.db"));
    benchmark::DoNotOptimize(opened.store.get());
  }
}
BENCHMARK(BM_StoreSqliteOpen)->UseRealTime();

void BM_StoreMemoryWrite(benchmark::State& state) {
  MemoryStore store;
  runWrites(state, store);
}
BENCHMARK(BM_StoreMemoryWrite);

void BM_StoreMemoryRead(benchmark::State& state) {
  MemoryStore store;
  std::vector<std::string> keys = progressKeys();
  for (int i = 0; i < kKeyCount; ++i) store.setInt(keys[i], i);
  runReads(state, store);
}
BENCHMARK(BM_StoreMemoryRead);

}  // namespace
}  // namespace engine
