// How the game starts on its save: one game per save at a time, a full disk at start-up, writes
// acknowledged only when they reach the file, and where the analytics go. The game binary is run
// as a player would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"
#include "support/wasm_skip.h"

namespace {

namespace fs = std::filesystem;

// A game started in the background, its standard error read line by line.
struct Game {
  pid_t pid = -1;
  FILE* err = nullptr;

  std::string nextLine() {
    char line[1024];
    return std::fgets(line, sizeof line, err) ? std::string(line) : std::string();
  }
  // Reads the rest of standard error, then waits for the game to end; returns what it printed.
  std::vector<std::string> finish(int& status) {
    std::vector<std::string> lines;
    for (std::string line = nextLine(); !line.empty(); line = nextLine()) lines.push_back(line);
    std::fclose(err);
    waitpid(pid, &status, 0);
    return lines;
  }
};

// Starts the game headless on `save` with `args` after the common ones. `inChild` runs in the
// child just before the game replaces it (a resource limit, say).
Game start(const std::string& save, const std::vector<std::string>& args, bool acknowledgeWrites,
           const std::function<void()>& inChild = {}) {
  std::vector<std::string> words = {STOMPTOWN_BINARY, "--headless", "--seed", "1", "--save", save};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  Game game;
  game.pid = fork();
  if (game.pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (acknowledgeWrites) {
      setenv("STOMPTOWN_ACK_WRITES", "1", 1);
    } else {
      unsetenv("STOMPTOWN_ACK_WRITES");
    }
    if (inChild) inChild();
    execv(STOMPTOWN_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  game.err = fdopen(fds[0], "r");
  return game;
}

// Runs the game to its end; `status` as waitpid reports it.
std::vector<std::string> run(const std::string& save, const std::vector<std::string>& args, bool acknowledgeWrites,
                             int& status, const std::function<void()>& inChild = {}) {
  return start(save, args, acknowledgeWrites, inChild).finish(status);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  return text;
}

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// A save of ours holding `values`, closed so all of it is in the main file.
void writeSave(const std::string& path, const std::vector<std::pair<std::string, int>>& values) {
  engine::StoreOpenResult opened = engine::openSqliteStore(path);
  ASSERT_EQ(opened.message, "");
  for (const auto& [key, value] : values) opened.store->setInt(key, value);
}

void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Every file write of the game fails as on a full disk: the file size limit is 0, and the signal
// that limit raises is ignored, so the writes fail with an error instead.
void fullDisk() {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = {0, 0};
  setrlimit(RLIMIT_FSIZE, &none);
}

class SaveStart : public ::testing::Test {
 protected:
  std::string script(const std::string& name, const std::string& text) const {
    const std::string path = temp_.file(name);
    std::ofstream(path) << text;
    return path;
  }

  testing_support::TempDir temp_{"save-start"};
};

// The first game keeps its save until it ends; a second one on the same save says so in one line
// and exits 2 without reading or writing it, so neither can write totals from a stale copy.
TEST_F(SaveStart, ASecondGameOnTheSameSaveSaysSoAndExits2) {
  SKIP_IN_WASM("it starts the game as processes and kills one");
  const std::string save = temp_.file("progress.db");
  std::string holdText = "offline true\nset Probe 1\n";
  for (int i = 0; i < 1000; ++i) holdText += "frames 1000000\n";  // far longer than the test: it is killed
  const std::string hold = script("hold.scn", holdText);
  Game first = start(save, {"--script", hold}, true);
  ASSERT_GT(first.pid, 0);
  // Its first write has committed, so it has the save open; it stays open until it is killed.
  int status = 0;
  for (std::string line = first.nextLine(); line != "store: committed Probe 1\n"; line = first.nextLine()) {
    if (line.empty()) {
      first.finish(status);
      FAIL() << "the first game ended before it wrote; status " << status;
    }
  }

  std::vector<std::string> lines =
      run(save, {"--script", script("buy.scn", "set Score 500\nset SelectedHorse1 1\n")}, true, status);
  EXPECT_EQ(exitCode(status), 2) << joined(lines);
  ASSERT_EQ(lines.size(), 1u) << joined(lines);
  EXPECT_EQ(lines[0], "store: " + save + " is in use by another game; one game at a time can use a save\n");

  kill(first.pid, SIGKILL);
  first.finish(status);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the first game must still have been running";

  // Once the first game is gone the save opens again, holding only the first game's write.
  lines = run(save,
              {"--script", script("check.scn", "expect key Probe == 1\nexpect key Score == 0\n"
                                               "expect key SelectedHorse1 == 0\n")},
              false, status);
  EXPECT_EQ(exitCode(status), 0) << joined(lines);
}

// Writes that reach only memory are not acknowledged as committed; a full disk at start-up still
// shows the progress on the file, read-only.
TEST_F(SaveStart, WritesThatReachOnlyMemoryAreNeverAcknowledged) {
  SKIP_IN_WASM("it starts the game as processes, one with a file size limit");
  const std::string ours = temp_.file("ours.db");
  writeSave(ours, {{"Score", 1234}, {"SelectedHorse1", 1}});
  const std::string foreign = temp_.file("contacts.db");
  runSql(foreign, "CREATE TABLE contacts(name TEXT);");
  struct Case {
    const char* name;
    std::string save;
    std::function<void()> inChild;
    std::string expect;  // what the script checks before it writes
  };
  for (const Case& c : std::vector<Case>{
           {"a save kept in memory", ":memory:", {}, "expect key Score == 0\n"},
           {"another program's database", foreign, {}, "expect key Score == 0\n"},
           {"a full disk at start-up", ours, fullDisk, "expect key Score == 1234\nexpect key SelectedHorse1 == 1\n"},
       }) {
    SCOPED_TRACE(c.name);
    int status = 0;
    std::vector<std::string> lines =
        run(c.save, {"--script", script("write.scn", c.expect + "set Score 1300\n")}, true,
            status, c.inChild);
    EXPECT_EQ(exitCode(status), 0) << joined(lines);
    EXPECT_EQ(joined(lines).find("store: committed"), std::string::npos) << joined(lines);
  }
  int status = 0;
  std::vector<std::string> lines = run(ours, {"--script", script("read.scn", "expect key Score == 1234\n")}, false,
                                       status, fullDisk);
  EXPECT_EQ(exitCode(status), 0) << joined(lines);
  EXPECT_NE(joined(lines).find("store: " + ours + " cannot be written"), std::string::npos) << joined(lines);
  EXPECT_NE(joined(lines).find("progress made this run will not be kept"), std::string::npos) << joined(lines);
}

// Analytics go beside a save of ours and nowhere else.
TEST_F(SaveStart, AnalyticsGoOnlyBesideASaveOfOurs) {
  const std::string ours = temp_.file("ours/progress.db");
  const std::string foreign = temp_.file("contacts.db");
  runSql(foreign, "CREATE TABLE contacts(name TEXT);");
  std::ofstream(temp_.file("blocker")) << "a file where a folder should be";
  struct Case {
    const char* name;
    std::string save;
    fs::path analytics;
  };
  for (const Case& c : std::vector<Case>{
           {"a save of ours", ours, temp_.path() / "ours" / "analytics.jsonl"},
           {"another program's database", foreign, {}},
           {"a save that falls back to memory", temp_.file("blocker/progress.db"), {}},
           {"a save kept in memory", ":memory:", {}},
       }) {
    SCOPED_TRACE(c.name);
    std::string notice;
    auto world = app::makeWorld(app::headlessOptions(c.save), notice);
    ASSERT_NE(world, nullptr) << notice;
    auto* analytics = world->system<engine::AnalyticsLogger>();
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->file(), c.analytics);
  }
}

}  // namespace
