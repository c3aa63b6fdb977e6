// The game killed with SIGKILL while it saves progress: purchases, daily rewards, level choices
// and unlocks, written by the game itself through a scenario. After every kill the save must
// open cleanly, pass its integrity check and hold exactly what the game had acknowledged, plus
// at most the one write that was in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using Write = std::pair<std::string, int>;
using State = std::map<std::string, int>;

// Rounds of menus, reward, purchase and level in one run; each round saves about thirty writes.
std::string progressScript(int rounds) {
  std::ostringstream s;
  s << "offline true\n";  // no ads: they would cover the menus between the rounds
  for (int i = 0; i < rounds; ++i) {
    s << "date 2026-03-" << 10 + i << "\n"
      << "set PrivacyPolicy 1\nset dayno 0\nload MainMenu_ZR\nframes 1\n"
      << "click Canvas/DailyRewardPanel/Box/ClaimButton\n"
      << "expect key MyDailyReward == " << 69 + i << "\n"
      << "set SelectedHorse1 0\nset dino_Mode 1\nset ENV1 1\nset ENV2 0\n"
      << "load Player_Selection_ZR\nframes 1\nwait 1\n";
    if (i == 0) s << "click Canvas/DinoPanel/Controls/RightSlot/RightArrow\n";
    s << "click Canvas/DinoPanel/Controls/BuySlot/BuyButton1\n"
      << "expect key SelectedHorse1 == 1\n"
      << "set dino_Mode 1\nset ENV1 1\nload Level_Selection\n"
      << "click Canvas/Dino/ModePanel/Modes/ChallengeMode\nclick Canvas/Dino/LevelPanel/Play\nwait 0.1\n"
      << "set LevelLock " << i + 2 << "\n";  // the level won opens the next
  }
  return s.str();
}

struct GameRun {
  std::vector<Write> acks;  // "store: committed KEY VALUE" lines, in order
  int status = 0;           // as waitpid reports it
};

// Runs the game on `save` with the acknowledgement mode on; kills it with SIGKILL once `killAfter`
// writes were acknowledged (never when negative). Acknowledgements already in the pipe at the
// kill count: the game wrote them after the write committed.
GameRun runGame(const std::string& save, const std::string& script, int killAfter) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("STOMPTOWN_ACK_WRITES=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* argv[] = {STOMPTOWN_BINARY, "--headless", "--seed", "1", "--date", "2026-03-10", "--save",
                        save.c_str(), "--script", script.c_str(), nullptr};

  int fds[2];
  if (pipe(fds) != 0) return {{}, -1};
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDERR_FILENO);
    if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execve(STOMPTOWN_BINARY, const_cast<char**>(argv), envp.data());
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
    if (!killed && killAfter >= 0 && static_cast<int>(run.acks.size()) >= killAfter) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  std::fclose(in);
  waitpid(child, &run.status, 0);
  return run;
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

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stomptown-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    script_ = (dir_ / "progress.scn").string();
    std::ofstream(script_) << progressScript(3);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string freshSave(int n) const { return (dir_ / ("save" + std::to_string(n) + ".db")).string(); }

  fs::path dir_;
  std::string script_;
};

// STOMPTOWN_KILL_ROUNDS sets how many kills (the long form runs 1000); STOMPTOWN_KILL_SEED
// picks other kill points.
TEST_F(SaveKill, EveryAcknowledgedWriteSurvivesAndNothingElseAppears) {
  GameRun reference = runGame(freshSave(-1), script_, -1);
  ASSERT_TRUE(WIFEXITED(reference.status) && WEXITSTATUS(reference.status) == 0)
      << "the progress scenario itself fails; status " << reference.status;
  State finalState = replay(reference.acks, reference.acks.size());
  for (const char* key : {"Score", "SelectedHorse1", "MyDailyReward", "dayno", "CurrentLevel", "LevelLock"})
    ASSERT_TRUE(finalState.count(key)) << "the scenario never saves " << key;
  ASSERT_GT(reference.acks.size(), 20u);

  const int rounds = envInt("STOMPTOWN_KILL_ROUNDS", 30);
  std::mt19937 random(static_cast<unsigned>(envInt("STOMPTOWN_KILL_SEED", 7)));
  std::uniform_int_distribution<int> killPoint(1, static_cast<int>(reference.acks.size()) - 1);
  for (int round = 0; round < rounds; ++round) {
    const int killAfter = killPoint(random);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfter) + " writes");
    const std::string save = freshSave(round);
    GameRun run = runGame(save, script_, killAfter);
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << "status " << run.status;
    const size_t acked = run.acks.size();
    ASSERT_GE(acked, static_cast<size_t>(killAfter));
    ASSERT_LT(acked, reference.acks.size());
    // The same seed and script write the same keys in the same order.
    for (size_t i = 0; i < acked; ++i) ASSERT_EQ(run.acks[i], reference.acks[i]) << "write " << i;

    ASSERT_EQ(integrityCheck(save), "ok");
    engine::StoreOpenResult opened = engine::openSqliteStore(save);
    ASSERT_TRUE(opened.message.empty()) << opened.message;
    auto all = opened.store->all();
    State found(all.begin(), all.end());
    const State before = replay(reference.acks, acked), after = replay(reference.acks, acked + 1);
    EXPECT_TRUE(found == before || found == after)
        << "the save holds " << found.size() << " keys; acknowledged " << before.size();
    fs::remove(save);
  }
}

// A kill can land between any two writes, and the kill test above shows that what survives is
// the writes up to that point. So each prefix of a purchase's writes must be a fair state: coins
// are never gone while the animal bought with them is not saved as owned.
TEST_F(SaveKill, NoCrashPointOfAPurchaseLosesTheCoins) {
  constexpr int kCoins = 20000;
  std::ofstream(script_, std::ios::trunc)
      << "offline true\nset Score " << kCoins << "\nset dino_Mode 1\nset ENV1 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/DinoPanel/Controls/RightSlot/RightArrow\nclick Canvas/DinoPanel/Controls/BuySlot/BuyButton1\n"
      << "expect key SelectedHorse1 == 1\nset dino_Mode 0\n"
      << "set gorilla_Mode 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/GorillaPanel/Controls/RightSlot/RightArrow\n"
      << "click Canvas/GorillaPanel/Controls/BuyButtonSlot/BuyButton\nexpect key Animal1 == 0\nset gorilla_Mode 0\n"
      << "set snake_Mode 1\nload Player_Selection_ZR\nframes 1\nwait 1\n"
      << "click Canvas/SnakePanel/Controls/RightSlot/RightArrow\n"
      << "click Canvas/SnakePanel/Controls/BuyButtonSlot/BuyButton\nexpect key Animal_Snake1 == 0\n";
  GameRun run = runGame(freshSave(0), script_, -1);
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
