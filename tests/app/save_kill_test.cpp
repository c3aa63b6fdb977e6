// The game killed with SIGKILL while it saves progress: purchases, daily rewards and level choices
// made through the menus by a scenario, and levels won by the autopilot, whose completion pays the
// coins and opens the next level. After every kill the save must open cleanly, pass its integrity
// check and hold exactly what the game had acknowledged, plus at most the one write (or one batch
// of writes committed together) in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store.h"
#include "support/temp_dir.h"
#include "support/wasm_skip.h"

namespace {

namespace fs = std::filesystem;
using Write = std::pair<std::string, int>;
using State = std::map<std::string, int>;

// One stage of the progress road: a run of the game from the save the stage before left.
struct Stage {
  std::vector<std::string> args;  // after the common ones
  bool level = false;             // the autopilot wins a level
};

// Menus of one round: the daily reward, a purchase, and the level grid starting level `level`.
std::string menuScript(int round, int level) {
  std::ostringstream s;
  s << "offline true\n"  // no ads: they would cover the menus
    << "date 2026-03-" << 10 + round << "\n"
    << "set PrivacyPolicy 1\nset dayno 0\nload MainMenu_ZR\nframes 1\n"
    << "click Canvas/DailyRewardPanel/Box/ClaimButton\n"
    << "expect key MyDailyReward == " << 69 + round << "\n"
    << "set SelectedHorse1 0\nset dino_Mode 1\nset ENV1 1\nset ENV2 0\n"
    << "load Player_Selection_ZR\nframes 1\nwait 1\n"
    << "click Canvas/DinoPanel/Controls/RightSlot/RightArrow\n"
    << "click Canvas/DinoPanel/Controls/BuySlot/BuyButton1\n"
    << "click Canvas/DinoPanel/BuyConfirm/Box/Buy\n"
    << "expect key SelectedHorse1 == 1\n"
    << "set dino_Mode 1\nset ENV1 1\nload Level_Selection\n"
    << "click Canvas/Dino/ModePanel/Modes/ChallengeMode\n"
    << "click Canvas/Dino/LevelPanel/Grid/Level" << level << "\nwait 0.1\n"
    << "expect key CurrentLevel == " << level << "\n";
  return s.str();
}

struct GameRun {
  std::vector<Write> acks;  // "store: committed KEY VALUE" lines, in order
  std::vector<bool> more;   // whether ack i was committed together with ack i + 1 (the line ends in " +")
  int status = 0;           // as waitpid reports it
};

// Runs the game on `save` with the acknowledgement mode on; kills it with SIGKILL once `killAfter`
// writes were acknowledged (never when negative). Acknowledgements already in the pipe at the
// kill count: the game wrote them after the write committed.
GameRun runGame(const std::string& save, const std::vector<std::string>& args, int killAfter) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("STOMPTOWN_ACK_WRITES=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {STOMPTOWN_BINARY, "--headless", "--seed", "1", "--date", "2026-03-10",
                                    "--save", save};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return {{}, {}, -1};
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDERR_FILENO);
    if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execve(STOMPTOWN_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  GameRun run;
  FILE* in = fdopen(fds[0], "r");
  char line[512];
  bool killed = false;
  while (std::fgets(line, sizeof line, in)) {
    char key[256];
    int value = 0;
    if (std::sscanf(line, "store: committed %255s %d", key, &value) != 2) continue;
    run.acks.emplace_back(key, value);
    run.more.push_back(std::string_view(line).find(" +\n") != std::string_view::npos);
    if (!killed && killAfter >= 0 && static_cast<int>(run.acks.size()) >= killAfter) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  std::fclose(in);
  waitpid(child, &run.status, 0);
  return run;
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Where the commit holding write `next` ends: the writes of a batch land together or not at all.
size_t endOfCommit(const std::vector<bool>& more, size_t next) {
  while (next < more.size() && more[next]) ++next;
  return std::min(next + 1, more.size());
}

State replay(const std::vector<Write>& writes, size_t count) {
  State state;
  for (size_t i = 0; i < count && i < writes.size(); ++i) state[writes[i].first] = writes[i].second;
  return state;
}

std::string integrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// A save and its write-ahead log, copied as a closed game left them.
void copySave(const fs::path& from, const fs::path& to) {
  for (const char* suffix : {"", "-wal"}) {
    fs::path source = from.string() + suffix, target = to.string() + suffix;
    fs::remove(target);
    if (fs::exists(source)) fs::copy_file(source, target);
  }
}

void removeSave(const fs::path& save) {
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(save.string() + suffix);
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_IN_WASM("it kills the game's processes"); }

  std::string freshSave(int n) const { return temp_.file("save" + std::to_string(n) + ".db"); }

  testing_support::TempDir temp_{"kill"};
  const fs::path& dir_ = temp_.path();
  const std::string script_ = temp_.file("progress.scn");
};

// Three rounds of menus, each followed by a real win of the level its grid started: dinosaur
// levels 1, 2 and 3 of the first city, played by the autopilot to the completion panel, which
// pays the coins and opens the next level. Each stage is a run of the game on the save the one
// before left, so a kill in a stage starts from that stage's snapshot of the save: the same seed
// writes the same keys in the same order as the whole road would. STOMPTOWN_KILL_ROUNDS sets how
// many random kills (the long form runs 1000), STOMPTOWN_KILL_SEED picks other kill points; two
// more kills land in each level: once it has started, and right after the completion's one commit
// of the unlock and the coins.
TEST_F(SaveKill, EveryAcknowledgedWriteSurvivesAndNothingElseAppears) {
  constexpr int kRounds = 3;
  std::vector<Stage> stages;
  for (int round = 0; round < kRounds; ++round) {
    const std::string script = (dir_ / ("round" + std::to_string(round) + ".scn")).string();
    std::ofstream(script) << menuScript(round, round + 1);
    stages.push_back({{"--script", script}, false});
    stages.push_back({{"--demo", "--date", "2026-03-" + std::to_string(10 + round)}, true});
  }

  // The whole road once, with a snapshot of the save after each stage.
  std::vector<Write> reference;
  std::vector<bool> referenceMore;
  std::vector<size_t> firstAck;  // index in `reference` of each stage's first write
  std::vector<int> killPoints;   // after how many writes of the whole road a kill comes
  const fs::path roadSave = dir_ / "road.db";
  for (size_t s = 0; s < stages.size(); ++s) {
    GameRun run = runGame(roadSave.string(), stages[s].args, -1);
    ASSERT_TRUE(exitedWith(run.status, 0)) << "stage " << s << " fails on its own; status " << run.status;
    firstAck.push_back(reference.size());
    if (stages[s].level) {
      // The completion's writes, committed together: the unlock, then the coins.
      size_t unlock = 0;
      for (size_t i = 0; i < run.acks.size(); ++i)
        if (run.acks[i].first == "LevelLock") unlock = i;
      ASSERT_TRUE(unlock > 0 && unlock + 1 < run.acks.size() && run.acks[unlock + 1].first == "Score")
          << "the level of stage " << s << " does not end in a completion that unlocks and pays";
      const int at = static_cast<int>(reference.size() + unlock);  // writes before the unlock
      ASSERT_TRUE(run.more[unlock] && !run.more[unlock + 1]) << "the completion commits its writes apart";
      killPoints.insert(killPoints.end(), {at, at + 2});
    }
    reference.insert(reference.end(), run.acks.begin(), run.acks.end());
    referenceMore.insert(referenceMore.end(), run.more.begin(), run.more.end());
    copySave(roadSave, dir_ / ("after" + std::to_string(s) + ".db"));
  }
  firstAck.push_back(reference.size());
  State finalState = replay(reference, reference.size());
  for (const char* key : {"Score", "SelectedHorse1", "MyDailyReward", "dayno", "CurrentLevel", "LevelLock"})
    ASSERT_TRUE(finalState.count(key)) << "the road never saves " << key;
  ASSERT_EQ(finalState["LevelLock"], kRounds + 1) << "the three levels are won in order";
  ASSERT_GT(reference.size(), 20u);

  const int rounds = envInt("STOMPTOWN_KILL_ROUNDS", 30);
  std::mt19937 random(static_cast<unsigned>(envInt("STOMPTOWN_KILL_SEED", 7)));
  std::uniform_int_distribution<int> killPoint(1, static_cast<int>(reference.size()));
  for (int round = 0; round < rounds; ++round) killPoints.push_back(killPoint(random));

  int inLevels = 0, beforeTheSignal = 0;
  for (size_t round = 0; round < killPoints.size(); ++round) {
    const int killAt = killPoints[round];
    size_t s = 0;
    while (static_cast<int>(firstAck[s + 1]) < killAt) ++s;
    const int killAfter = killAt - static_cast<int>(firstAck[s]);
    SCOPED_TRACE("kill " + std::to_string(round) + ", after " + std::to_string(killAt) + " writes, in stage " +
                 std::to_string(s));
    const fs::path save = freshSave(static_cast<int>(round));
    if (s > 0) copySave(dir_ / ("after" + std::to_string(s - 1) + ".db"), save);
    GameRun run = runGame(save.string(), stages[s].args, killAfter);
    const size_t stageWrites = firstAck[s + 1] - firstAck[s];
    const size_t acked = run.acks.size();
    // A kill sent after a stage's last write may find the game already gone.
    const bool finished = acked == stageWrites && exitedWith(run.status, 0);
    ASSERT_TRUE(finished || (WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)) << "status " << run.status;
    ASSERT_GE(acked, static_cast<size_t>(killAfter));
    ASSERT_LE(acked, stageWrites);
    for (size_t i = 0; i < acked; ++i) ASSERT_EQ(run.acks[i], reference[firstAck[s] + i]) << "write " << i;
    beforeTheSignal += finished;
    inLevels += stages[s].level && !finished;

    ASSERT_EQ(integrityCheck(save.string()), "ok");
    engine::StoreOpenResult opened = engine::openSqliteStore(save.string());
    ASSERT_TRUE(opened.message.empty()) << opened.message;
    auto all = opened.store->all();
    State found(all.begin(), all.end());
    const size_t done = firstAck[s] + acked;
    const State before = replay(reference, done),
                after = replay(reference, finished ? done : endOfCommit(referenceMore, done));
    EXPECT_TRUE(found == before || found == after)
        << "the save holds " << found.size() << " keys; acknowledged " << before.size();
    opened.store.reset();
    removeSave(save);
  }
  std::printf("%zu kills over %zu writes: %d in a level, %d after the game had ended\n", killPoints.size(),
              reference.size(), inLevels, beforeTheSignal);
}

// A kill can land between any two writes, and the kill test above shows that what survives is
// the writes up to that point. So each prefix of a purchase's writes must be a fair state: coins
// are never gone while the animal bought with them is not saved as owned.
TEST_F(SaveKill, NoCrashPointOfAPurchaseLosesTheCoins) {
  constexpr int kCoins = 20000;
  std::ofstream(script_, std::ios::trunc)
      << "offline true\nset Score " << kCoins << "\nset dino_Mode 1\nset ENV1 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/DinoPanel/Controls/RightSlot/RightArrow\nclick Canvas/DinoPanel/Controls/BuySlot/BuyButton1\n"
      << "click Canvas/DinoPanel/BuyConfirm/Box/Buy\nexpect key SelectedHorse1 == 1\nset dino_Mode 0\n"
      << "set gorilla_Mode 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/GorillaPanel/Controls/RightSlot/RightArrow\n"
      << "click Canvas/GorillaPanel/Controls/BuyButtonSlot/BuyButton\nclick Canvas/GorillaPanel/BuyConfirm/Box/Buy\n"
      << "expect key Animal1 == 0\nset gorilla_Mode 0\n"
      << "set snake_Mode 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/SnakePanel/Controls/RightSlot/RightArrow\n"
      << "click Canvas/SnakePanel/Controls/BuyButtonSlot/BuyButton\nclick Canvas/SnakePanel/BuyConfirm/Box/Buy\n"
      << "expect key Animal_Snake1 == 0\n";
  GameRun run = runGame(freshSave(0), {"--script", script_}, -1);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the purchases fail; status " << run.status;

  // The worth of a state: its coins plus what its bought animals cost. Dinosaur 1 costs 500; a
  // gorilla's or snake's key holds its price until it is bought, then 0.
  State state, seededPrice;
  bool started = false;
  int spentAt = 0;
  for (const auto& [key, value] : run.acks) {
    if (key.rfind("Animal", 0) == 0 && value > 0 && !seededPrice.count(key)) seededPrice[key] = value;
    state[key] = value;
    if (key == "Score" && value == kCoins) started = true;
    if (!started) continue;
    int worth = state["Score"] + (state["SelectedHorse1"] == 1 ? 500 : 0);
    for (const auto& [priceKey, price] : seededPrice)
      if (state[priceKey] == 0) worth += price;
    EXPECT_GE(worth, kCoins) << "a kill right after writing " << key << " = " << value << " loses "
                             << kCoins - worth << " coins";
    if (key == "Score" && value < kCoins) ++spentAt;
  }
  EXPECT_EQ(spentAt, 3) << "three purchases, each paid once";
}

}  // namespace
