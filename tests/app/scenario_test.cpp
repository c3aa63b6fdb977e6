/*
 * Runs small text scripts against the game and checks the result they return, the text they print
 * and the state they leave behind. One group of tests drives a bare world held in memory, a second
 * the game's own world with physics, and the last starts the real binary through the shell and
 * reads its exit code: 0 for a pass, 1 for a failed expectation, 2 for a script or start-up that
 * cannot be used. Within a test, world and output stream are shared by successive scripts, so
 * keys, scene and frame count carry over and printed text piles up. That is why `out` is cleared
 * before an exact message is compared.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game.h"
#include "content/links.h"
#include "content/scenes.h"
#include "content/ui.h"
#include "state/Load_Scene.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/class_info.h"
#include "platform/physics/collider.h"
#include "platform/core/device.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "state/Globalscript.h"
#include "support/wasm_skip.h"

namespace {

using app::ScenarioResult;
using engine::GameObject;

// Counts the clicks that its buttons' bindings deliver.
class ClickCounter : public engine::Component {
 public:
  // Public so that the click test can set it back to zero between cases and read it after each.
  int clicks = 0;
  void hit() { ++clicks; }
};

// Buttons are bound to a method by its text name. The "hit" here must match the one the click test
// gives to makeButton, or the binding has nothing to deliver to.
const engine::Registration<ClickCounter> kClickCounter([] {
  return engine::ClassBuilder<ClickCounter>("ScenarioTestClicks").op("hit", &ClickCounter::hit).build();
});

// The driver is built from `world` and `out`, so both must stay declared above it: members are
// constructed in that order and destroyed in reverse. GoogleTest makes a new fixture for each
// test, so no key or scene leaks from one test to the next.
struct ScenarioTest : ::testing::Test {
  engine::World world{std::make_unique<engine::MemoryStore>(), content::sceneCatalogue()};
  std::ostringstream out;
  // The step of 1/60 s fixes how waits turn into frames: "wait 1.5" is 90 frames. Tests that count
  // frames depend on it.
  app::ScenarioDriver driver{world, 1.0f / 60.0f, out};

  // Line numbers start again at 1 with each call, though the world carries on from the last one.
  // The name given here is the "t.scn" that the expected messages begin with.
  ScenarioResult run(const std::string& text) { return driver.runText(text, "t.scn"); }
};

// A scene loaded by name can be checked by index and the other way round. The text after # on the
// third line must be ignored for the load to succeed.
TEST_F(ScenarioTest, LoadsScenesByNameAndIndex) {
  EXPECT_EQ(run("load MainMenu_ZR\nexpect scene 1\nload 3   # by index\nexpect scene Level_Selection\n"),
            ScenarioResult::Passed)
      << out.str();
}

// A key may contain a space: in "set Rate Seen 2" the key is "Rate Seen" and only the last word is
// the value. A key not yet set reads as 0. A name with a class and a dot goes to that class's
// static field instead of the save.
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

// 16777217 is 2^24 + 1, which a float rounds to 16777216. A comparison made in floats would
// therefore pass "== 16777216" and fail "> 16777216"; the cases demand the opposite. The keys Top
// and Bottom do the same at the two ends of a 32-bit int.
TEST_F(ScenarioTest, WholeNumbersCompareExactlyAndTextsMayBeEmpty) {
  world.createObject("Loader").addComponent<Load_Scene>();  // its sentences start empty
  struct Case {
    const char* line;
    ScenarioResult result;
    const char* says;  // the message after "t.scn:N: " for a line that fails
  };
  for (const Case& c : std::vector<Case>{
           {"expect key Score == 16777217", ScenarioResult::Passed, ""},  // above 2^24: no float holds it
           {"expect key Score != 16777216", ScenarioResult::Passed, ""},
           {"expect key Score > 16777216", ScenarioResult::Passed, ""},
           {"expect key Score == 16777216", ScenarioResult::Failed, "expected key Score == 16777216, got 16777217"},
           {"expect key Score < 16777217.5", ScenarioResult::Passed, ""},
           {"expect key Score >= 16777217.5", ScenarioResult::Failed, "expected key Score >= 16777217.5, got 16777217"},
           {"expect key Top == 2147483647", ScenarioResult::Passed, ""},
           {"expect key Top < 2147483648", ScenarioResult::Passed, ""},  // beyond an int, still exact
           {"expect key Top == 2147483646", ScenarioResult::Failed, "expected key Top == 2147483646, got 2147483647"},
           {"expect key Bottom == -2147483648", ScenarioResult::Passed, ""},
           {"expect Globalscript.totalTarget1 == 16777217", ScenarioResult::Passed, ""},
           {"expect Load_Scene.sentences == \"\"", ScenarioResult::Passed, ""},
           {"expect Load_Scene.sentences != \"\"", ScenarioResult::Failed,
            "expected Load_Scene.sentences != \"\", got \"\""},
           {"expect Load_Scene.sentences == \"HELLO\"", ScenarioResult::Failed,
            "expected Load_Scene.sentences == \"HELLO\", got \"\""},
       }) {
    out.str("");
    ASSERT_EQ(run("set Score 16777217\nset Top 2147483647\nset Bottom -2147483648\n"
                  "set Globalscript.totalTarget1 16777217\n"),
              ScenarioResult::Passed)
        << out.str();
    out.str("");
    EXPECT_EQ(run(c.line), c.result) << c.line << ": " << out.str();
    if (c.result != ScenarioResult::Passed) {
      // Compares the whole output, so a second message, or a number printed in rounded form, fails
      // the case too.
      EXPECT_EQ(out.str(), std::string("t.scn:1: ") + c.says + "\n") << c.line;
    }
  }
}

TEST_F(ScenarioTest, AFailedExpectationNamesLineExpectedAndActual) {
  EXPECT_EQ(run("set Score 5\n\nexpect key Score == 6\nexpect key Score == 5\n"), ScenarioResult::Failed);
  EXPECT_EQ(out.str(), "t.scn:3: expected key Score == 6, got 5\n");
}

// Unreadable covers both lines that cannot be parsed and names that lead nowhere, as opposed to
// Failed, where the check was understood and came out false. At 60 frames a second "wait 40000000"
// would need 2,400,000,000 frames, above the int limit of 2,147,483,647; "frames 1000001" is one
// past the largest count allowed.
TEST_F(ScenarioTest, UnreadableLinesAreReportedWithExitTwo) {
  for (const char* bad : {"jump now", "load Nowhere", "wait soon", "press Punch", "axis Sideways 1",
                          "expect Nobody.field == 1", "call Load_Scene.nothing", "call Load_Scene.load_screen",
                          "expect key Score ~ 3", "key NotAKey", "set Score many", "expect Globalscript.nope == 1",
                          // more frames than one line may run (they would overflow the count)
                          "wait 40000000", "wait 1e30", "frames 1000001",
                          // a path that names nothing, as for a click
                          "expect active Nowhere false", "expect active Canvas/Nowhere true",
                          // a shot's name is a plain file name, never a path
                          "shot ../outside", "shot a/b", "shot /tmp/x", "shot .png"}) {
    out.str("");
    EXPECT_EQ(run(bad), ScenarioResult::Unreadable) << bad;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the place
    // must be right, the wording after it is left open.
    EXPECT_EQ(out.str().rfind("t.scn:1: ", 0), 0u) << out.str();
  }
}

// The first script runs before a hook is set, and its shot passes without effect. Once set, the
// hook gets the bare name and answers with an empty string for success or with the reason it
// failed.
TEST_F(ScenarioTest, AShotHandsItsNameToTheWindowAndDoesNothingHeadless) {
  EXPECT_EQ(run("shot before\nframes 1\n"), ScenarioResult::Passed) << out.str();
  std::vector<std::string> names;
  std::vector<int> framesAt;
  // The hook refers to locals of this test, so scripts that take shots may run only while the body
  // is still active.
  driver.shot = [&](const std::string& name) {
    names.push_back(name);
    framesAt.push_back(world.time().frameCount());
    return name == "full" ? std::string("the disk is full") : std::string();
  };
  EXPECT_EQ(run("shot level_start\nframes 3\nshot after-3\n"), ScenarioResult::Passed) << out.str();
  EXPECT_EQ(names, (std::vector<std::string>{"level_start", "after-3"}));
  ASSERT_EQ(framesAt.size(), 2u);
  // Only the difference is checked, because the first script has already advanced the frame count
  // by one.
  EXPECT_EQ(framesAt[1] - framesAt[0], 3) << "a shot is taken where its line stands";
  out.str("");
  // A failed shot ends the script: the second line would fail as well, but the output holds only
  // the first line's message.
  EXPECT_EQ(run("shot full\nexpect key Score == 99\n"), ScenarioResult::Unreadable);
  EXPECT_EQ(out.str(), "t.scn:1: shot full: the disk is full\n");
}

// Control characters must come out as visible text such as \x1b, so that a message cannot move the
// cursor or clear the terminal. In the last case the key ends in a bell character and is thus a
// different key from Score, which is why it reads 0 and not 5.
TEST_F(ScenarioTest, AMessageQuotesTheScriptsWordsEscaped) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"jump\x1b[2J now", "t.scn:1: unknown command 'jump\\x1b[2J' (see help)\n"},
      {"jump\b now", "t.scn:1: unknown command 'jump\\x08' (see help)\n"},
      {"set Score 5\nexpect key Score\x07 == 5", "t.scn:2: expected key Score\\x07 == 5, got 0\n"},
  };
  for (const Case& c : cases) {
    out.str("");
    // The result is not looked at; only the printed text matters here.
    run(c.text);
    EXPECT_EQ(out.str(), c.message) << c.text;
  }
}

// 1.5 s at 60 frames a second is 90 frames, and 10 more make 100. The exact count also shows that
// loading a scene runs no frame by itself.
TEST_F(ScenarioTest, TimeAndFramesAdvanceTheGame) {
  EXPECT_EQ(run("load MainMenu_ZR\nwait 1.5\nframes 10\n"), ScenarioResult::Passed);
  EXPECT_EQ(world.time().frameCount(), 100);
  EXPECT_NEAR(world.time().unscaledTime(), 100.0 / 60, 1e-6);
}

// The key is set before scene 0 loads, so the scene finds it from its first frame. Three seconds,
// 180 frames, must be enough for the splash to load scene 1 by itself.
TEST_F(ScenarioTest, TheSplashMovesOnToTheMainMenu) {
  EXPECT_EQ(run("set AdsConsent 1\nload 0\nwait 3\nexpect scene MainMenu_ZR\nexpect log loaded 1 'MainMenu_ZR'\n"),
            ScenarioResult::Passed)
      << out.str();
}

// An object can be named by its path or by a component's field that refers to it, as with
// Load_Scene.load. The call shows the loading screen at once, before a frame has run, while the
// scene change itself is given three frames.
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
  // What was never made, or is gone, is absent; a hidden object is not.
  EXPECT_EQ(run("load MainMenu_ZR\nexpect absent Canvas/Nowhere\n"), ScenarioResult::Passed) << out.str();
  out.str("");
  // Canvas/Loading is hidden in the freshly loaded menu but still exists, so "absent" must fail,
  // and the message says that the object is hidden.
  EXPECT_EQ(run("expect absent Canvas/Loading\n"), ScenarioResult::Failed);
  EXPECT_EQ(out.str(), "t.scn:1: expected no object at 'Canvas/Loading', found one that is hidden\n");
}

// The dump goes to the same stream as the error messages. Only fragments are matched, so fields
// can be added to it without touching this test.
TEST_F(ScenarioTest, DumpPrintsKeysStateAndScene) {
  ASSERT_EQ(run("load MainMenu_ZR\nset Score 3\ndump\n"), ScenarioResult::Passed);
  std::string dump = out.str();
  EXPECT_NE(dump.find("\"Score\": 3"), std::string::npos);
  EXPECT_NE(dump.find("\"Globalscript\""), std::string::npos);
  EXPECT_NE(dump.find("\"MainMenu_ZR\""), std::string::npos);
}

// The fixture's world has neither device nor audio, so both are installed here before the menu
// loads. The same call is made twice: offline it must leave the link count at 0, online it must
// raise it to 1.
TEST_F(ScenarioTest, DeviceAndAudioCommands) {
  engine::DeviceSettings settings;
  settings.date = engine::LocalDate{2026, 3, 10};
  settings.links = content::gameLinks();
  // The world owns the device; the reference is kept to read the date back after the script has
  // changed it.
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
  // The count persists between scripts: it is still 1, so "> 1" is a readable check that fails.
  EXPECT_EQ(run("expect links > 1\n"), ScenarioResult::Failed);
  EXPECT_EQ(run("expect muted true\n"), ScenarioResult::Failed);
  // "2026-02-30" has the right shape but names no real day, so the date is checked against the
  // calendar and not just for its form.
  for (const char* bad : {"date 2026-02-30", "date 10.03.2026", "date", "offline maybe", "expect links ~ 1",
                          "expect links == many", "expect muted maybe"}) {
    out.str("");
    EXPECT_EQ(run(bad), ScenarioResult::Unreadable) << bad;
  }
}

// A click is aimed at the centre of the named control, and whatever the canvas finds there takes
// it. Naming an object is therefore no guarantee of reaching it: it may be covered, off the screen
// or not on a canvas, each with its own message.
TEST_F(ScenarioTest, AClickLandsOnWhatTheCanvasHitsAtTheControlsCentre) {
  GameObject& root = content::makeCanvas(world);
  auto& counter = world.createObject("Counter").addComponent<ClickCounter>();
  // The three buttons report to one counter, so a count of 1 says that a press arrived, not which
  // button took it.
  auto button = [&](const char* name, engine::Vec2 at) {
    engine::Button& b = content::makeButton(root, name, name, counter, "hit");
    content::place(b.gameObject(), content::kCenter, at, {200, 80});
  };
  button("Open", {-300, 0});
  button("Covered", {300, 0});
  button("Away", {900, 0});  // right of the screen's edge
  // Made after the buttons so that it lies over them. Centred at x = 300 and 400 wide, it spans
  // 100 to 500 and hides "Covered" (200 to 400), while "Open" (-400 to -200) stays free.
  GameObject& panel = content::makeImage(root, "Panel", engine::Color::white()).gameObject();
  content::place(panel, content::kCenter, {300, 0}, {400, 300});

  struct Case {
    const char* line;
    ScenarioResult result;
    const char* says;  // the start of the message, after "t.scn:1: "
    int clicks;
  };
  for (const Case& c : std::vector<Case>{
           {"click Canvas/Open", ScenarioResult::Passed, "", 1},
           {"click Canvas/Open/Text", ScenarioResult::Passed, "", 1},  // the label's button takes it
           {"click Canvas/Covered", ScenarioResult::Failed, "cannot click 'Canvas/Covered': 'Canvas/Panel' covers it", 0},
           {"click Canvas/Away", ScenarioResult::Failed, "cannot click 'Canvas/Away': its centre is off the screen", 0},
           {"click Counter", ScenarioResult::Failed, "cannot click 'Counter': it is not on a canvas", 0},
           {"click Canvas/Nowhere", ScenarioResult::Unreadable, "no object at 'Canvas/Nowhere'", 0},
       }) {
    out.str("");
    // Reset for each case, so that `clicks` in the table is the count for that line alone and not
    // a running total.
    counter.clicks = 0;
    EXPECT_EQ(run(c.line), c.result) << c.line << ": " << out.str();
    if (c.result == ScenarioResult::Passed) {
      EXPECT_EQ(out.str(), "");
    } else {
      EXPECT_EQ(out.str().rfind(std::string("t.scn:1: ") + c.says, 0), 0u) << c.line << ": " << out.str();
    }
    // Checked for refused clicks as well: a line that reports an error must not have pressed
    // anything.
    EXPECT_EQ(counter.clicks, c.clicks) << c.line;
  }

  // With the panel gone the button underneath takes the press.
  panel.setActive(false);
  counter.clicks = 0;
  // Only the panel has changed since this line failed in the table, so the panel alone was what
  // blocked it.
  EXPECT_EQ(run("click Canvas/Covered"), ScenarioResult::Passed) << out.str();
  EXPECT_EQ(counter.clicks, 1);
}

// A command with the wrong number of words answers with its own usage line instead of the full
// list.
TEST_F(ScenarioTest, TheUsageListsEveryCommandWithItsSyntax) {
  ASSERT_EQ(run("help\n"), ScenarioResult::Passed);
  EXPECT_EQ(out.str(), app::scenarioUsage());
  for (const char* syntax : {"load NAME|INDEX", "click PATH", "expect speed PATH OP VALUE", "expect CLASS.FIELD OP VALUE"})
    EXPECT_NE(out.str().find(syntax), std::string::npos) << syntax;
  out.str("");
  EXPECT_EQ(run("wait 1 2\n"), ScenarioResult::Unreadable);
  EXPECT_EQ(out.str(), "t.scn:1: usage: wait SECONDS\n");
}

// Readouts of time and bodies, on the game's own world with its physics: a box dropped from
// 10 m for half a second, a plain marker, and a body whose object is hidden.
struct ReadoutTest : ::testing::Test {
  // A pointer, because makeWorld hands the world over only in SetUp. The driver works on this
  // world, so it is declared later and thus destroyed first.
  std::unique_ptr<engine::World> world;
  std::ostringstream out;
  std::unique_ptr<app::ScenarioDriver> driver;

  void SetUp() override {
    app::Options options;
    options.headless = true;
    // Keeps progress in memory, so the tests leave no save file behind.
    options.savePath = ":memory:";
    std::string notice;
    world = app::makeWorld(options, notice);
    driver = std::make_unique<app::ScenarioDriver>(*world, options.dt, out);
    GameObject& box = world->createObject("Box");
    box.transform().setPosition({2, 10, 0});
    box.addComponent<engine::BoxCollider>();
    box.addComponent<engine::Rigidbody>();
    world->createObject("Marker").transform().setPosition({0, 0, -3});
    GameObject& parked = world->createObject("Parked");
    parked.addComponent<engine::BoxCollider>();
    parked.addComponent<engine::Rigidbody>();
    // Hidden only after its collider and body were added: the body exists but is not simulated, a
    // case apart from "Marker", which has no body at all.
    parked.setActive(false);
    // Runs the fall once, so each test begins with the box half a second into its drop. A fatal
    // failure here makes GoogleTest skip the test body.
    ASSERT_EQ(driver->runText("wait 0.5\n", "t.scn"), ScenarioResult::Passed) << out.str();
  }
};

// With gravity at about 9.8 the box falls 0.5 * 9.8 * 0.25 = 1.2 m, to a height near 8.8. The
// bounds 8.5 and 9 leave room for the error of stepping, and the expected messages stop at "got
// 8." and "got 4." for the same reason. An object that exists but has no usable body gives Failed;
// a path that names nothing gives Unreadable.
TEST_F(ReadoutTest, TimeScalePositionAndSpeedCompareAsTheLineSays) {
  // After 0.5 s of free fall: about 1.2 m lower and 4.9 m/s.
  struct Case {
    const char* line;
    ScenarioResult result;
    const char* says;  // the start of the message after "t.scn:1: ", for lines that do not pass
  };
  for (const Case& c : std::vector<Case>{
           {"expect timescale == 1", ScenarioResult::Passed, ""},
           {"expect timescale < 1", ScenarioResult::Failed, "expected timescale < 1, got 1"},
           {"expect timescale == slow", ScenarioResult::Unreadable, "'slow' cannot be compared"},
           {"expect position Box x == 2", ScenarioResult::Passed, ""},
           {"expect position Box y < 9", ScenarioResult::Passed, ""},
           {"expect position Box y > 8.5", ScenarioResult::Passed, ""},
           {"expect position Box y >= 10", ScenarioResult::Failed, "expected position Box y >= 10, got 8."},
           {"expect position Marker z == -3", ScenarioResult::Passed, ""},
           {"expect position Marker w == 0", ScenarioResult::Unreadable, "'w' is not an axis"},
           {"expect position Nowhere x == 0", ScenarioResult::Unreadable, "no object at 'Nowhere'"},
           {"expect position Box x", ScenarioResult::Unreadable, "usage: expect position"},
           {"expect speed Box > 4.5", ScenarioResult::Passed, ""},
           {"expect speed Box < 5.5", ScenarioResult::Passed, ""},
           {"expect speed Box < 1", ScenarioResult::Failed, "expected speed Box < 1, got 4."},
           {"expect speed Box ~ 1", ScenarioResult::Unreadable, "'~' is not one of"},
           {"expect speed Marker == 0", ScenarioResult::Failed, "'Marker' has no rigid body"},
           {"expect speed Parked == 0", ScenarioResult::Failed, "the rigid body on 'Parked' is not simulated"},
           {"expect speed Nowhere == 0", ScenarioResult::Unreadable, "no object at 'Nowhere'"},
       }) {
    out.str("");
    EXPECT_EQ(driver->runText(c.line, "t.scn"), c.result) << c.line << ": " << out.str();
    if (c.result != ScenarioResult::Passed) {
      EXPECT_EQ(out.str().rfind(std::string("t.scn:1: ") + c.says, 0), 0u) << c.line << ": " << out.str();
    }
  }
  // Comes after the table, whose first lines need the scale at 1. A quarter is exact in binary, so
  // the comparison with == is sound.
  world->time().setTimeScale(0.25f);
  EXPECT_EQ(driver->runText("expect timescale == 0.25", "t.scn"), ScenarioResult::Passed) << out.str();
}

// No frame runs in this test, so the falling box stands still and a changed hash can come only
// from what is done to the marker.
TEST_F(ReadoutTest, ThePoseHashFollowsPosesAndIgnoresNoiseBelowItsGrain) {
  uint64_t before = app::poseHash(*world);
  char hex[32];
  // Sixteen digits with leading zeros. The cast is needed because uint64_t is not unsigned long
  // long on all platforms, while %llx demands that type.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(before));
  EXPECT_EQ(driver->runText(std::string("expect posehash == ") + hex, "t.scn"), ScenarioResult::Passed) << out.str();
  EXPECT_EQ(driver->runText(std::string("expect posehash != ") + hex, "t.scn"), ScenarioResult::Failed);
  EXPECT_EQ(driver->runText("expect posehash == nothex", "t.scn"), ScenarioResult::Unreadable);
  out.str("");
  ASSERT_EQ(driver->runText("posehash", "t.scn"), ScenarioResult::Passed);
  EXPECT_EQ(out.str(), std::string("posehash ") + hex + "\n");

  engine::Transform& marker = world->find("Marker")->transform();
  // Floats near 3 are about 0.00000024 apart, so this position really differs from -3. An equal
  // hash thus shows rounding in the hash and not in the literal.
  marker.setPosition({0, 0, -3.000001f});
  EXPECT_EQ(app::poseHash(*world), before) << "a micrometre is below the grain";
  marker.setPosition({0, 0, -3.001f});
  EXPECT_NE(app::poseHash(*world), before) << "a millimetre is not";
  // Put back before the turn, as the turn is undone before the renaming, so that each later
  // difference has a single cause.
  marker.setPosition({0, 0, -3});
  marker.setRotation(engine::Quat::angleAxis(1, {0, 1, 0}));
  EXPECT_NE(app::poseHash(*world), before) << "nor is a degree of turn";
  marker.setRotation(engine::Quat::identity());
  world->find("Marker")->name = "Renamed";
  EXPECT_NE(app::poseHash(*world), before) << "the path counts";
}

// The game binary itself: exit codes for flags and scripts.
int runGame(const std::string& args) {
  // The shell splits `args` into words, which lets one string carry several flags. Output is
  // thrown away since only the exit code counts.
  std::string cmd = std::string(STOMPTOWN_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  // -1 stands for a run that did not exit normally; it equals none of the codes expected below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameBinary, ExitCodesForFlagsAndScripts) {
  SKIP_IN_WASM("it runs the game binary as a process (the scenario tests check its exit codes there)");
  std::string dir = ::testing::TempDir();
  std::string bad = dir + "/bad.scn", failing = dir + "/failing.scn", good = dir + "/good.scn";
  std::string endless = dir + "/endless.scn";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the game opens it.
  std::ofstream(bad) << "load MainMenu_ZR\nteleport\n";
  std::ofstream(failing) << "load MainMenu_ZR\nexpect scene 2\n";
  std::ofstream(good) << "load MainMenu_ZR\nexpect scene 1\n";
  std::ofstream(endless) << "load MainMenu_ZR\nwait 40000000\n";
  const std::string scripted = "--headless --save :memory: --script ";
  struct Case {
    std::string args;
    int code;
  };
  // The endless script must be refused with 2 before it runs, as its wait is above the frame
  // limit. A time step of 1e-45 is greater than zero and still refused. /dev/null is turned down
  // both as a script, being empty, and as a save.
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

// A copy of the game's assets in which one file is missing or holds `text`; the game reads it
// through STOMPTOWN_ASSETS.
struct AlteredAssets {
  std::filesystem::path dir;
  // Each test names its own folder: tests of this file run side by side.
  AlteredAssets(const std::string& file, const char* text, const char* folder = "stomptown-altered-assets")
      : dir(std::filesystem::path(::testing::TempDir()) / folder) {
    // Clears what an interrupted run left behind; the copy below would otherwise stop at the first
    // file that already exists. It also means that two live objects must not share a folder.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(STOMPTOWN_SOURCE_DIR "/assets", dir, std::filesystem::copy_options::recursive);
    // Removed in either case: a null `text` leaves the file missing, while any other text, even an
    // empty one, creates it anew.
    std::filesystem::remove(dir / file);
    if (text) std::ofstream(dir / file) << text;
  }
  ~AlteredAssets() { std::filesystem::remove_all(dir); }
};

// A file that cannot be opened reads as an empty string, so a missing output file shows up as a
// failed comparison in the caller.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Runs the game on `assets` with `args`, its standard output to `out`, and expects it to stop
/// with exit code 2 and `problem` (DIR standing for the assets folder) as its one line of errors
/// in `err`. Returns that line.
std::string expectStopsWithLine(const AlteredAssets& assets, const std::string& args, const std::string& out,
                                const std::string& err, std::string problem) {
  // The variable is set for this one command only and does not reach later runs. Both redirections
  // start their files afresh, so nothing from an earlier case is read back.
  std::string cmd = "STOMPTOWN_ASSETS='" + assets.dir.string() + "' " + STOMPTOWN_BINARY + " " + args + " >" + out +
                    " 2>" + err;
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // `problem` must contain DIR: without it find returns npos and replace throws. Only the first
  // occurrence is filled in.
  problem.replace(problem.find("DIR"), 3, assets.dir.string());
  // Compares the whole of standard error, so an extra warning fails the test as much as a wrong
  // message.
  EXPECT_EQ(readAll(err), "stomptown: " + problem + "\n");
  return problem;
}

// The same fault is reached through the demo, a script and a start scene, and must give the same
// line each time.
TEST(GameBinary, AHeadlessRunWhoseSceneCannotBeBuiltSaysSoInOneLineAndExitsTwo) {
  SKIP_IN_WASM("it runs the game binary as a process");
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "/city.scn", out = dir + "/game.out", err = dir + "/game.err";
  // The load stands on the third line, which is where the ":3:" expected further down comes from.
  std::ofstream(script) << "set ENV1 1\nset dino_Mode 1\nload 4\nexpect scene 4\n";
  struct Case {
    const char* file;  // under the assets
    const char* text;  // null: the file is missing
    std::string args;
    std::string problem;  // the line on standard error, after "stomptown: "
  };
  const std::string headless = "--headless --save :memory: ";
  // The broken text is 27 characters long, so the parser reports column 28, just past its end.
  // "[]" is valid JSON of the wrong shape and has to be caught by a later check than the parser's.
  for (const Case& c : std::vector<Case>{
           {"cities/ENV1.json", nullptr, headless + "--demo --frames 600", "cannot play this city: DIR/cities/ENV1.json: cannot open the file"},
           {"cities/ENV1.json", "{\"version\": 1, \"objects\": [", headless + "--demo --frames 600",
            "cannot play this city: DIR/cities/ENV1.json: malformed JSON: parse error at line 1, column 28: "
            "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
           {"cities/Level.json", "[]", headless + "--demo --frames 600",
            "cannot play this city: DIR/cities/Level.json: expected an object at the top, got a list"},
           {"cities/ENV1.json", nullptr, headless + "--script " + script, "cannot play this city: DIR/cities/ENV1.json: cannot open the file"},
           {"cities/ENV1.json", nullptr, headless + "--scene 4", "cannot play this city: DIR/cities/ENV1.json: cannot open the file"},
           {"scenes/Sandbox.json", nullptr, headless + "--scene Sandbox",
            "cannot open the Sandbox: DIR/scenes/Sandbox.json: cannot open the file"},
       }) {
    SCOPED_TRACE(c.args + " with " + c.file + (c.text ? " broken" : " missing"));
    // Built anew for each case and deleted at the end of the pass through the loop, so one altered
    // file cannot affect the next case.
    AlteredAssets assets(c.file, c.text);
    std::string problem = expectStopsWithLine(assets, c.args, out, err, c.problem);
    if (c.args.find("--script") != std::string::npos) {
      // A script run reports the problem twice: on standard output with script and line, and on
      // standard error as the game's own line. This is what the returned text, with DIR filled in,
      // is needed for.
      EXPECT_EQ(readAll(out), script + ":3: " + problem + "\n");  // the line that loaded the city
    }
  }
}

TEST(GameBinary, AFaultyCatalogueStopsTheGameWithItsLineAndLeavesTheSaveAlone) {
  SKIP_IN_WASM("it runs the game binary as a process");
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "stomptown-catalogue-save";
  // Also clears up after a run that stopped at the ASSERT below and so never reached the removal
  // at the end.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "progress.db").string(), err = (dir / "game.err").string();
  // A save with progress in it, made by the game itself.
  const std::string script = (dir / "coins.scn").string();
  std::ofstream(script) << "set Score 1234\nexpect key Score == 1234\n";
  ASSERT_EQ(std::system((std::string(STOMPTOWN_BINARY) + " --headless --save " + save + " --script " + script +
                         " >/dev/null 2>&1").c_str()), 0);
  // Names and contents of the files in the folder, so a changed save, a renamed one and a new file
  // beside it all show as a difference. game.err is left out because each run rewrites it.
  auto listing = [&] {
    std::string all;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename() != "game.err") all += entry.path().filename().string() + ":" + readAll(entry.path().string()) + "\n";
    return all;
  };
  const std::string before = listing();
  // Must match the real catalogue character for character, padding spaces included. If that entry
  // is edited or realigned, find returns npos and the replace below throws.
  const std::string rex = R"({"name": "Rex",       "price": 0,     "maxSpeed": 8,)";
  struct Case {
    const char* name;
    const char* text;  // the catalogue; null: missing
    std::string problem;
  };
  // The real catalogue with one entry changed, so that the model number is the only thing to
  // object to: 40, where the kind has 0 to 9.
  std::string noModel = readAll(STOMPTOWN_SOURCE_DIR "/assets/catalogue.json");
  noModel.replace(noModel.find(rex), rex.size(), R"({"name": "Rex", "price": 0, "model": 40, "maxSpeed": 8,)");
  // The table keeps a bare pointer into `noModel`, which must therefore stay unchanged until the
  // loop is done.
  for (const Case& c : std::vector<Case>{
           {"missing", nullptr, "DIR/catalogue.json: cannot be read"},
           {"no kinds", "{\"version\": 1}", "DIR/catalogue.json: /kinds: an object of the three kinds is needed"},
           {"a model the kind lacks", noModel.c_str(),
            "DIR/catalogue.json: /kinds/dinosaur/animals/0/model: the kind has 10 models (0 to 9)"},
       }) {
    SCOPED_TRACE(c.name);
    // Uses a folder of its own because the city test may be running at the same time with the
    // default one.
    AlteredAssets assets("catalogue.json", c.text, "stomptown-altered-catalogue");
    expectStopsWithLine(assets, "--headless --save " + save + " --frames 60", "/dev/null", err, c.problem);
    EXPECT_EQ(listing(), before) << "the save is neither written nor moved aside";
  }
  fs::remove_all(dir);
}

}  // namespace
