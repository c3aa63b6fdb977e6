#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "platform/canvas/canvas.h"
#include "platform/core/world.h"
#include "platform/services/ad_mediation.h"

// The shipped ad settings list no network, so a player meets no ad anywhere; the stand-in's
// sample settings (`--ads`) show one in each place that is due one.
namespace {

const std::string kSampleAds = STOMPTOWN_SOURCE_DIR "/assets/ads-sample.json";

// A dinosaur level of the first city, played past its mission and play button.
const std::string kInPlay =
    "set ENV1 1\nset dino_Mode 1\nset ChallengeMode 1\nset CurrentLevel 2\nload 4\nwait 1\n"
    "click Panels/StatementPanel/Box/Start\nclick Panels/PlayButton\nwait 1\n";

struct Place {
  const char* name;
  std::string script;  // leads to the panel and waits as long as the panel's ad takes
};

const Place kPlaces[] = {
    {"the level grid", "load MainMenu_ZR\nwait 1\nload Level_Selection\nframes 2\n"},
    {"the exit dialog", "load MainMenu_ZR\nwait 1\ncall MainScript_ZR.Exit\nframes 2\n"},
    {"the pause panel", kInPlay + "call Game_Dailogue.DailoguePause\nframes 2\n"},
    {"the completion panel", kInPlay + "call Game_Dailogue.Complete\nwait 1.5\n"},
    {"the failure panel", kInPlay + "call Game_Dailogue.Failed\nwait 1.5\n"},
};

/// A phone (which loads its first ad at start) with the given ad settings; empty: the shipped ones.
std::unique_ptr<engine::World> phone(const std::string& adSettings) {
  app::Options options = app::headlessOptions();
  options.platform = "android";
  options.adSettings = adSettings;
  std::string notice;
  return app::makeWorld(options, notice);
}

TEST(AdPlaces, TheShippedSettingsShowNoAdWhereTheSampleSettingsShowOne) {
  for (const Place& place : kPlaces) {
    for (const std::string& settings : {std::string(), kSampleAds}) {
      SCOPED_TRACE(std::string(place.name) + (settings.empty() ? ", shipped settings" : ", sample settings"));
      auto world = phone(settings);
      std::ostringstream out;
      app::ScenarioDriver driver(*world, 1.0f / 60, out);
      ASSERT_EQ(driver.runText(place.script, "place.scn"), app::ScenarioResult::Passed) << out.str();
      EXPECT_EQ(world->find("SampleAd") != nullptr, !settings.empty());
      ASSERT_TRUE(world->system<engine::AdMediation>());
      EXPECT_EQ(world->system<engine::AdMediation>()->enabled(), !settings.empty());
    }
  }
}

TEST(AdPlaces, TheConsentQuestionSpeaksOfAdsOnlyWhenThereAreAds) {
  for (const std::string& settings : {std::string(), kSampleAds}) {
    SCOPED_TRACE(settings.empty() ? "shipped settings" : "sample settings");
    auto world = phone(settings);
    world->loadScene(0);
    world->frame(1.0f / 60);
    engine::GameObject* body = world->find("Canvas/Consent/Box/Body", true);
    ASSERT_TRUE(body);
    const std::string& text = body->getComponent<engine::Text>()->text;
    EXPECT_NE(text.find("record how you play"), std::string::npos) << text;
    EXPECT_EQ(text.find("ads") != std::string::npos, !settings.empty()) << text;
  }
}

}  // namespace
