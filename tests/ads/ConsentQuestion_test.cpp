/*
 * Plays the game headlessly from launch to check that the consent answer is saved, leads on to the
 * main menu and decides whether analytics events reach their file. Each test builds a Launch,
 * steps simulated time, answers or toggles, logs events around that moment, and then reads the
 * file back.
 */
#include "ads/ConsentQuestion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ConsentSetting.h"
#include "app/game.h"
#include "platform/services/analytics.h"
#include "state/saved_keys.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, so the declined case holds whether or not an
// analytics file was created.
std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A first launch with its save (and so its analytics file) in a folder of its own, on the splash.
struct Launch {
  fs::path dir;
  std::unique_ptr<engine::World> world;

  explicit Launch(const std::string& name) : dir(fs::path(::testing::TempDir()) / name) {
    // Clears what an interrupted run may have left, since an old save could already hold an
    // answer.
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options options = app::headlessOptions((dir / "progress.db").string());
    std::string notice;
    world = app::makeWorld(options, notice);
    app::loadFirstScene(*world, options);
  }
  ~Launch() {
    // The world goes first because its save lies in the folder deleted next.
    world.reset();
    fs::remove_all(dir);
  }
  void seconds(float s) {
    // Runs whole frames of 1/60 s and drops the remainder: seconds(0.1f) is 6 frames.
    for (int i = 0; i < static_cast<int>(s * 60); ++i) world->frame(1.0f / 60);
  }
  ConsentQuestion& question() { return *world->find("Splash")->getComponent<ConsentQuestion>(); }
  engine::AnalyticsLogger& analytics() { return *world->system<engine::AnalyticsLogger>(); }
  fs::path analyticsFile() { return analytics().file(); }
};

TEST(ConsentQuestion, AskedAfterTheSplashAndTheAnswerSwitchesAnalytics) {
  struct Case {
    bool agree;
    int saved;
    std::vector<std::string> lines;  // events written, in order
  };
  // Both cases log the same two events, one before the answer and one after. Agreeing leaves only
  // the second in the file, declining leaves neither.
  const Case cases[] = {{true, keys::kConsentAgreed, {"FailDino_Success_Level2"}}, {false, keys::kConsentDeclined, {}}};
  for (const Case& c : cases) {
    Launch run(c.agree ? "consent_agree" : "consent_decline");
    run.seconds(1);
    EXPECT_FALSE(run.world->find("Canvas/Consent")) << "the splash shows first";
    run.seconds(1);
    ASSERT_TRUE(run.world->find("Canvas/Consent"));
    // What happens before the answer is never written, not even once the player agrees.
    run.analytics().logEvent("SuccessDino_Success_Level1");
    if (c.agree) run.question().Agree();
    else run.question().Decline();
    EXPECT_EQ(run.world->store().getInt(keys::kAdsConsent), c.saved);
    run.seconds(0.1f);
    EXPECT_EQ(run.world->activeSceneName(), "MainMenu_ZR");
    run.analytics().logEvent("FailDino_Success_Level2");

    std::vector<std::string> lines = linesOf(run.analyticsFile());
    // Stops here on a wrong count, so the loop below cannot index past the end.
    ASSERT_EQ(lines.size(), c.lines.size()) << (c.agree ? "agreed" : "declined");
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find("\"event\":\"" + c.lines[i] + "\""), std::string::npos) << lines[i];
  }
}

TEST(ConsentQuestion, TheSettingsPanelTurnsAnalyticsOffAndOnAgain) {
  Launch run("consent_settings");
  // Stored before the test steps a frame, so the splash finds the question already answered.
  run.world->store().setInt(keys::kAdsConsent, keys::kConsentAgreed);
  run.seconds(2);
  ASSERT_EQ(run.world->activeSceneName(), "MainMenu_ZR") << "answered before: not asked again";
  auto* setting = run.world->find("Canvas/SettingsPanel/Box", true)->getComponent<ConsentSetting>();
  ASSERT_TRUE(setting);
  run.analytics().logEvent("SuccessGorilla_Success_Level3");
  setting->Toggle();
  run.analytics().logEvent("FailGorilla_Success_Level4");
  setting->Toggle();
  run.analytics().logEvent("SuccessSnake_Success_Level5");
  std::vector<std::string> lines = linesOf(run.analyticsFile());
  // Three events were logged, but the one between the two toggles is dropped. Finding the Gorilla
  // line still first shows that switching analytics on again adds to the file instead of starting
  // it over.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("SuccessGorilla_Success_Level3"), std::string::npos);
  EXPECT_NE(lines[1].find("SuccessSnake_Success_Level5"), std::string::npos);
}

}  // namespace
