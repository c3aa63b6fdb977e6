#include "app/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "content/links.h"
#include "content/scenes.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/store.h"
#include "state/Globalscript.h"

namespace {

using app::ScenarioResult;

struct ScenarioTest : ::testing::Test {
  engine::World world{std::make_unique<engine::MemoryStore>(), content::sceneCatalogue()};
  std::ostringstream out;
  app::ScenarioDriver driver{world, 1.0f / 60.0f, out};

  ScenarioResult run(const std::string& text) { return driver.runText(text, "t.scn"); }
  void TearDown() override { Globalscript::resetForNewRun(); }
};

TEST_F(ScenarioTest, LoadsScenesByNameAndIndex) {
  EXPECT_EQ(run("load MainMenu_ZR\nexpect scene 1\nload 3   # by index\nexpect scene Level_Selection\n"),
            ScenarioResult::Passed)
      << out.str();
}

TEST_F(ScenarioTest, KeysAndStaticFieldsCanBeSetAndChecked) {
  const char* text =
      "set Score 1200\n"
      "expect key Score == 1200\n"
      "expect key Rate Seen == 0\n"
      "set Rate Seen 2\n"
      "expect key Rate Seen >= 2\n"
      "set Globalscript.Score 2.5\n"
      "expect Globalscript.Score == 2.5\n"
      "set Globalscript.checkMovement true\n"
      "expect Globalscript.checkMovement == true\n";
  EXPECT_EQ(run(text), ScenarioResult::Passed) << out.str();
}

TEST_F(ScenarioTest, AFailedExpectationNamesLineExpectedAndActual) {
  EXPECT_EQ(run("set Score 5\n\nexpect key Score == 6\nexpect key Score == 5\n"), ScenarioResult::Failed);
  EXPECT_EQ(out.str(), "t.scn:3: expected key Score == 6, got 5\n");
}

TEST_F(ScenarioTest, UnreadableLinesAreReportedWithExitTwo) {
  for (const char* bad : {"jump now", "load Nowhere", "wait soon", "press Punch", "axis Sideways 1",
                          "expect Nobody.field == 1", "call Load_Scene.nothing", "call Load_Scene.load_screen",
                          "expect key Score ~ 3", "key NotAKey", "set Score many", "expect Globalscript.nope == 1",
                          // more frames than one line may run (they would overflow the count)
                          "wait 40000000", "wait 1e30", "frames 1000001"}) {
    out.str("");
    EXPECT_EQ(run(bad), ScenarioResult::Unreadable) << bad;
    EXPECT_EQ(out.str().rfind("t.scn:1: ", 0), 0u) << out.str();
  }
}

TEST_F(ScenarioTest, TimeAndFramesAdvanceTheGame) {
  EXPECT_EQ(run("load MainMenu_ZR\nwait 1.5\nframes 10\n"), ScenarioResult::Passed);
  EXPECT_EQ(world.time().frameCount(), 100);
  EXPECT_NEAR(world.time().unscaledTime(), 100.0 / 60, 1e-6);
}

TEST_F(ScenarioTest, TheSplashMovesOnToTheMainMenu) {
  EXPECT_EQ(run("set AdsConsent 1\nload 0\nwait 3\nexpect scene MainMenu_ZR\nexpect log loaded 1 'MainMenu_ZR'\n"),
            ScenarioResult::Passed)
      << out.str();
}

TEST_F(ScenarioTest, ActiveChecksAndCountsSeeTheHierarchy) {
  const char* text =
      "load MainMenu_ZR\n"
      "expect active Canvas/Title true\n"
      "expect active Canvas/Loading false\n"
      "expect active Load_Scene.load false\n"
      "expect count Load_Scene == 1\n"
      "call Load_Scene.load_screen 2\n"
      "expect active Canvas/Loading true\n"
      "frames 3\n"
      "expect scene Player_Selection_ZR\n";
  EXPECT_EQ(run(text), ScenarioResult::Passed) << out.str();
}

TEST_F(ScenarioTest, DumpPrintsKeysStateAndScene) {
  ASSERT_EQ(run("load MainMenu_ZR\nset Score 3\ndump\n"), ScenarioResult::Passed);
  std::string dump = out.str();
  EXPECT_NE(dump.find("\"Score\": 3"), std::string::npos);
  EXPECT_NE(dump.find("\"Globalscript\""), std::string::npos);
  EXPECT_NE(dump.find("\"MainMenu_ZR\""), std::string::npos);
}

TEST_F(ScenarioTest, DeviceAndAudioCommands) {
  engine::DeviceSettings settings;
  settings.date = engine::LocalDate{2026, 3, 10};
  settings.links = content::gameLinks();
  auto& device = world.addSystem(std::make_unique<engine::Device>(world, settings));
  engine::installAudio(world, true);
  const char* text =
      "date 2027-01-01\n"
      "offline true\n"
      "call MainScript_ZR.privacyPolicy\n"
      "expect links == 0\n"
      "offline false\n"
      "call MainScript_ZR.privacyPolicy\n"
      "expect links == 1\n"
      "expect muted false\n";
  EXPECT_EQ(run(std::string("load MainMenu_ZR\n") + text), ScenarioResult::Passed) << out.str();
  EXPECT_EQ(device.today(), (engine::LocalDate{2027, 1, 1}));
  EXPECT_EQ(run("expect links > 1\n"), ScenarioResult::Failed);
  EXPECT_EQ(run("expect muted true\n"), ScenarioResult::Failed);
  for (const char* bad : {"date 2026-02-30", "date 10.03.2026", "date", "offline maybe", "expect links ~ 1",
                          "expect links == many", "expect muted maybe"}) {
    out.str("");
    EXPECT_EQ(run(bad), ScenarioResult::Unreadable) << bad;
  }
}

// The game binary itself: exit codes for flags and scripts.
int runGame(const std::string& args) {
  std::string cmd = std::string(STOMPTOWN_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameBinary, ExitCodesForFlagsAndScripts) {
  std::string dir = ::testing::TempDir();
  std::string bad = dir + "/bad.scn", failing = dir + "/failing.scn", good = dir + "/good.scn";
  std::string endless = dir + "/endless.scn";
  std::ofstream(bad) << "load MainMenu_ZR\nteleport\n";
  std::ofstream(failing) << "load MainMenu_ZR\nexpect scene 2\n";
  std::ofstream(good) << "load MainMenu_ZR\nexpect scene 1\n";
  std::ofstream(endless) << "load MainMenu_ZR\nwait 40000000\n";
  const std::string scripted = "--headless --save :memory: --script ";
  struct Case {
    std::string args;
    int code;
  };
  for (const Case& c : std::vector<Case>{
           {"--version", 0},
           {"--help", 0},
           {"--headless --bogus", 2},
           {"--headless --save :memory: --scene Nowhere --script " + good, 2},
           {scripted + dir + "/missing.scn", 2},
           {scripted + dir, 2},  // a folder opens as an empty stream: no script, not a pass
           {scripted + "/dev/null", 2},
           {scripted + bad, 2},
           {scripted + endless, 2},
           {scripted + failing, 1},
           {scripted + good, 0},
           {"--dt 1e-45 " + scripted + good, 2},
           {"--headless --save /dev/null --script " + good, 2},
       }) {
    EXPECT_EQ(runGame(c.args), c.code) << c.args;
  }
}

}  // namespace
