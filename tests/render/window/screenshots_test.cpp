#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/window/pictures.h"

namespace {

using window_test::difference;
using window_test::load;
using window_test::Picture;
using window_test::runGame;
using window_test::spread;

/// The first line of the file that starts with `prefix`, or empty.
std::string lineStarting(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

TEST(WindowScreenshotsTest, MainMenuThenSandboxAreDrawn) {
  std::filesystem::create_directories(STOMPTOWN_WINDOW_OUTPUT);
  const std::string scenarios = std::string(STOMPTOWN_SOURCE_DIR) + "/tests/scenarios/window/";
  const std::string menuPng = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/main_menu.png";
  const std::string sandboxPng = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/sandbox.png";
  std::filesystem::remove(menuPng);
  std::filesystem::remove(sandboxPng);
  const std::vector<std::string> common = {"--save", ":memory:", "--seed", "1", "--date", "2026-03-10"};

  auto args = common;
  args.insert(args.end(), {"--script", scenarios + "main_menu.scn", "--screenshot", menuPng});
  ASSERT_EQ(runGame(args), 0) << "the main-menu scenario failed in the window";
  args = common;
  args.insert(args.end(), {"--scene", "MainMenu_ZR", "--script", scenarios + "sandbox.scn", "--screenshot", sandboxPng});
  ASSERT_EQ(runGame(args), 0) << "the sandbox scenario failed in the window";

  Picture menu = load(menuPng), sandbox = load(sandboxPng);
  ASSERT_EQ(menu.width, 1280);
  ASSERT_EQ(menu.height, 720);
  ASSERT_EQ(sandbox.width, menu.width);
  ASSERT_EQ(sandbox.height, menu.height);
  // The menu is a title on a plain backdrop; the street is a full picture.
  EXPECT_GT(spread(menu), 2.0) << "the main menu came out blank";
  EXPECT_GT(spread(sandbox), 20.0) << "the sandbox came out blank";
  EXPECT_GT(difference(menu, sandbox), 30.0) << "the two screenshots are nearly the same";
}

// Level scenarios start from the main menu on a fresh in-memory save, the fixed seed and date.
const std::vector<std::string> kFromTheMenu = {"--save", ":memory:", "--seed", "1", "--date", "2026-03-10",
                                               "--scene", "MainMenu_ZR"};

std::string windowScenario(const std::string& name) {
  return std::string(STOMPTOWN_SOURCE_DIR) + "/tests/scenarios/window/" + name + ".scn";
}

/// Plays a scenario in the window into STOMPTOWN_WINDOW_OUTPUT/NAME.png and loads the picture,
/// checked to be full size and not blank.
void shoot(const std::string& name, Picture& shot) {
  std::filesystem::create_directories(STOMPTOWN_WINDOW_OUTPUT);
  const std::string png = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/" + name + ".png";
  std::filesystem::remove(png);
  auto args = kFromTheMenu;
  args.insert(args.end(), {"--script", windowScenario(name), "--screenshot", png});
  ASSERT_EQ(runGame(args), 0) << name << " failed in the window";
  shot = load(png);
  ASSERT_EQ(shot.width, 1280) << name;
  EXPECT_GT(spread(shot), 20.0) << name << " came out blank";
}

/// Plays the same scenario headless: its own expectations (how far the animal walked) hold there too.
void playHeadless(const std::string& name) {
  auto args = kFromTheMenu;
  args.insert(args.end(), {"--headless", "--script", windowScenario(name)});
  EXPECT_EQ(runGame(args), 0) << name << " failed headless";
}

TEST(WindowScreenshotsTest, LevelsInBothCitiesAndTheCompletionPanelAreDrawn) {
  std::vector<Picture> shots(3);
  ASSERT_NO_FATAL_FAILURE(shoot("level_city_one", shots[0]));
  ASSERT_NO_FATAL_FAILURE(shoot("level_city_two", shots[1]));
  ASSERT_NO_FATAL_FAILURE(shoot("level_complete", shots[2]));
  EXPECT_GT(difference(shots[0], shots[1]), 10.0) << "the two cities look the same";
  // The animals walk as far in the window as without it (each level scenario expects how far).
  playHeadless("level_city_one");
  playHeadless("level_city_two");
  EXPECT_GT(difference(shots[0], shots[2]), 10.0) << "the completion panel did not change the picture";
}

TEST(WindowScreenshotsTest, TheWindowStepsTheGameAsHeadlessDoesHoweverOftenItDraws) {
  // A run with a screenshot draws only some frames; one without draws every frame. Drawing only
  // reads the world: every pose ends the same in both, and as in the same run headless.
  std::filesystem::create_directories(STOMPTOWN_WINDOW_OUTPUT);
  const std::string out = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/level_posehash";
  struct Run {
    const char* name;
    std::vector<std::string> args;
  };
  const Run runs[] = {{"headless", {"--headless"}},
                      {"window, every frame drawn", {}},
                      {"window, with a screenshot", {"--screenshot", out + ".png"}}};
  std::vector<std::string> hashes;
  for (const Run& run : runs) {
    auto args = kFromTheMenu;
    args.insert(args.end(), {"--script", windowScenario("level_posehash")});
    args.insert(args.end(), run.args.begin(), run.args.end());
    const std::string log = out + "." + std::to_string(hashes.size()) + ".out";
    ASSERT_EQ(runGame(args, log), 0) << run.name;
    hashes.push_back(lineStarting(log, "posehash "));
    ASSERT_FALSE(hashes.back().empty()) << run.name << " printed no pose hash";
  }
  EXPECT_EQ(hashes[1], hashes[0]) << runs[1].name;
  EXPECT_EQ(hashes[2], hashes[0]) << runs[2].name;
}

TEST(WindowScreenshotsTest, TheCameraRisesOverTheGrownDinosaurInsteadOfEnteringIt) {
  Picture shot;
  ASSERT_NO_FATAL_FAILURE(shoot("level_camera_rises", shot));
  playHeadless("level_camera_rises");
}

TEST(WindowScreenshotsTest, TheGorillaAndSnakeLevelGridsAreDrawn) {
  std::vector<Picture> shots(2);
  ASSERT_NO_FATAL_FAILURE(shoot("level_grid_gorilla", shots[0]));
  ASSERT_NO_FATAL_FAILURE(shoot("level_grid_snake", shots[1]));
  // The same grid in each kind's colours, with other levels open.
  EXPECT_GT(difference(shots[0], shots[1]), 2.0) << "the two grids look the same";
}

TEST(WindowScreenshotsTest, TheConsentQuestionAndASampleAdOverTheFailurePanelAreDrawn) {
  std::filesystem::create_directories(STOMPTOWN_WINDOW_OUTPUT);
  const std::string scenarios = std::string(STOMPTOWN_SOURCE_DIR) + "/tests/scenarios/window/";
  const std::string consentPng = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/consent.png";
  const std::string adPng = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/ad_over_failure.png";
  std::filesystem::remove(consentPng);
  std::filesystem::remove(adPng);
  const std::vector<std::string> common = {"--save", ":memory:", "--seed", "1", "--date", "2026-03-10"};
  auto args = common;
  args.insert(args.end(), {"--script", scenarios + "consent.scn", "--screenshot", consentPng});
  ASSERT_EQ(runGame(args), 0) << "the consent scenario failed in the window";
  args = common;
  args.insert(args.end(), {"--platform", "android", "--scene", "MainMenu_ZR", "--ads",
                           std::string(STOMPTOWN_SOURCE_DIR) + "/assets/ads-sample.json", "--script",
                           scenarios + "ad_over_failure.scn", "--screenshot", adPng});
  ASSERT_EQ(runGame(args), 0) << "the ad scenario failed in the window";

  Picture consent = load(consentPng), ad = load(adPng);
  ASSERT_EQ(consent.width, 1280);
  ASSERT_EQ(ad.width, 1280);
  EXPECT_GT(spread(consent), 2.0) << "the consent question came out blank";
  // The advertisement's light frame covers the middle of the screen, where the failure panel's
  // dark box would otherwise be: it draws above every other canvas.
  size_t centre = (static_cast<size_t>(ad.height / 2) * ad.width + ad.width / 2) * 3;
  for (int c = 0; c < 3; ++c) EXPECT_GT(ad.rgb[centre + c], 200) << "channel " << c;
}

TEST(WindowScreenshotsTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directories(STOMPTOWN_WINDOW_OUTPUT);
  const std::string script = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/one_frame.scn";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs("frames 1\n", f);
  std::fclose(f);
  int code = runGame({"--save", ":memory:", "--scene", "MainMenu_ZR", "--script", script, "--screenshot",
                      "/nonexistent-folder/shot.png"});
  EXPECT_EQ(code, 2);
}

}  // namespace
