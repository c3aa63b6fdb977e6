/*
 * Checks how the ad settings are read from JSON text or a file, and what the game does when they
 * are bad. Parsing gives a variant that holds either the settings or an error message, so each
 * test first asserts which of the two it got. The error tests build their text from shared valid
 * fragments and spoil one entry, so that the message can be tied to that place. The last test
 * takes a bad file through the whole game, which has to run on with ads switched off.
 */
#include "platform/services/ad_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/FBEventHandler.h"
#include "app/game.h"
#include "platform/services/ad_mediation.h"

namespace {

using engine::AdSettings;

// Network a has three interstitials and b has one, so a can be the handler network, while naming b
// gives the error that three are needed.
const std::string kNetworks = R"("networks": [
    {"name": "a", "interstitials": ["a1", "a2", "a3"], "rewardedVideo": "ar"},
    {"name": "b", "interstitials": ["b1"]}])";

// Adds the braces and the version entry, so a body is a bare list of entries with no comma at
// either end.
std::string withBody(const std::string& body) { return "{\"version\": 1, " + body + "}"; }

const std::string kValid = withBody(kNetworks + R"(, "handlerNetwork": "a",
    "order": {"interstitial": ["a", "b"], "rewardedVideo": ["a"]}, "panels": ["Failure", "Exit"],
    "fullScreenGapSeconds": 45, "placements": {"a2": {"fills": false, "error": "Busy", "latency": 2}})");

TEST(AdSettings, ReadsNetworksOrderPanelsGapAndBehaviour) {
  auto parsed = engine::parseAdSettings(kValid, "ads.json");
  // The text after << is evaluated only when the assertion fails, so std::get for the error does
  // not throw on a good parse. The assertion also ends the test before the settings are taken from
  // a failed one.
  ASSERT_TRUE(std::holds_alternative<AdSettings>(parsed)) << std::get<std::string>(parsed);
  const AdSettings& s = std::get<AdSettings>(parsed);
  ASSERT_TRUE(s.network("a"));
  EXPECT_EQ(s.network("a")->interstitials, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(s.interstitialOrder, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s.panelDue(engine::AdPanel::Failure));
  // Pause is a known panel left out of the "panels" list, which means no ad is due for it.
  EXPECT_FALSE(s.panelDue(engine::AdPanel::Pause));
  EXPECT_EQ(s.fullScreenGapSeconds, 45);
  EXPECT_FALSE(s.behaviour("a2").fills);
  EXPECT_EQ(s.behaviour("a2").error, "Busy");
  EXPECT_TRUE(s.behaviour("a1").fills) << "an unlisted placement fills";
}

TEST(AdSettings, TheShippedFileHasNoNetworkAndTheSampleFileServesEveryPanel) {
  auto shipped = engine::loadAdSettings(STOMPTOWN_SOURCE_DIR "/assets/ads.json");
  ASSERT_TRUE(std::holds_alternative<AdSettings>(shipped)) << std::get<std::string>(shipped);
  EXPECT_FALSE(std::get<AdSettings>(shipped).hasNetwork());

  auto sample = engine::loadAdSettings(STOMPTOWN_SOURCE_DIR "/assets/ads-sample.json");
  ASSERT_TRUE(std::holds_alternative<AdSettings>(sample)) << std::get<std::string>(sample);
  const AdSettings& s = std::get<AdSettings>(sample);
  EXPECT_TRUE(s.hasNetwork());
  EXPECT_EQ(s.fullScreenGapSeconds, 60);
  // Looping over kAdPanels makes this fail if a panel is added there and the sample file is not
  // given it.
  for (engine::AdPanel p : engine::kAdPanels) EXPECT_TRUE(s.panelDue(p)) << engine::adPanelName(p);
}

TEST(AdSettings, AMalformedFileIsOneLineNamingThePlace) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Valid alongside kNetworks, so in the cases that use both, the entry under test is the only
  // thing wrong.
  const std::string order = R"("order": {"interstitial": ["a"], "rewardedVideo": ["a"]})";
  // Places in the messages count from 0: in the order ["a", "c"] the unknown c is reported as
  // order.interstitial[1]. The value 2e308 is well-formed JSON but lies above the largest double,
  // about 1.8e308, and gets a message of its own.
  const Case cases[] = {
      {"{\"version\": 1,", "ads.json: not valid JSON at byte"},
      {"{\"version\": 1, \"fullScreenGapSeconds\": 2e308}", "ads.json: not valid JSON: a number too large"},
      {"{\"version\": 2}", "ads.json: version: expected 1"},
      {withBody(kNetworks + ", \"handlerNetwork\": \"a\", " + order + ", \"colour\": 1"), "ads.json: colour: unknown entry"},
      {withBody(R"("networks": [{"interstitials": []}])"), "ads.json: networks[0].name: missing"},
      {withBody(R"("networks": [], "handlerNetwork": "a")"), "ads.json: handlerNetwork: no network called 'a'"},
      {withBody(R"("networks": [], "order": {"interstitial": ["a"], "rewardedVideo": []})"),
       "ads.json: order.interstitial[0]: no network called 'a'"},
      {withBody(R"("networks": {})"), "ads.json: networks: expected a list"},
      {withBody(kNetworks + ", \"handlerNetwork\": \"b\", " + order), "ads.json: handlerNetwork: its network needs three"},
      {withBody(kNetworks + R"(, "handlerNetwork": "a", "order": {"interstitial": ["a", "c"], "rewardedVideo": []})"),
       "ads.json: order.interstitial[1]: no network called 'c'"},
      {withBody(kNetworks + ", \"handlerNetwork\": \"a\", " + order + R"(, "panels": ["Shop"])"),
       "ads.json: panels[0]: no panel called 'Shop'"},
      {withBody(kNetworks + ", \"handlerNetwork\": \"a\", " + order + R"(, "placements": {"a1": {"latency": -1}})"),
       "ads.json: placements.a1.latency: expected seconds"},
      {withBody(kNetworks + ", \"handlerNetwork\": \"a\", " + order + R"(, "placements": {"zz": {}})"),
       "ads.json: placements.zz: no network has this placement"},
      {withBody(R"("networks": [{"name": "a", "interstitials": ["x", "x"]}])"), "ads.json: networks[0]: placement 'x' is listed twice"},
  };
  for (const Case& c : cases) {
    auto parsed = engine::parseAdSettings(c.text, "ads.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    const std::string& error = std::get<std::string>(parsed);
    // Searching backwards from position 0 can match only at the very start, so the message is
    // compared as a prefix. What follows it, such as the byte position in a JSON error, is left
    // free.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Keys and names are quoted from the file: a line break in one must not fake a second line, nor
// an escape sequence reach the terminal.
TEST(AdSettings, AKeyOrNameWithControlCharactersIsQuotedEscaped) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string order = R"("order": {"interstitial": ["a"], "rewardedVideo": ["a"]})";
  // A complete valid body without its closing brace; each case that uses it appends one faulty
  // entry.
  const std::string head = kNetworks + ", \"handlerNetwork\": \"a\", " + order;
  const Case cases[] = {
      {withBody(head + R"(, "col\nour": 1)"), "ads.json: col\\nour: unknown entry"},
      {withBody(head + R"(, "\u001b[2J": 1)"), "ads.json: \\x1b[2J: unknown entry"},
      {withBody(head + R"(, "placements": {"a\r\tb": {}})"), "ads.json: placements.a\\r\\tb: no network has this placement"},
      {withBody(kNetworks + R"(, "handlerNetwork": "a", "order": {"interstitial": ["a\n"], "rewardedVideo": []})"),
       "ads.json: order.interstitial[0]: no network called 'a\\n'"},
      {withBody(head + R"(, "panels": ["Pause\u0007"])"), "ads.json: panels[0]: no panel called 'Pause\\x07'"},
  };
  for (const Case& c : cases) {
    auto parsed = engine::parseAdSettings(c.text, "ads.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    const std::string& error = std::get<std::string>(parsed);
    EXPECT_EQ(error, c.message);
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail them; the
    // cast leaves only control characters below 0x20 to be caught.
    for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error;
  }
}

TEST(AdSettings, TheGamePlaysOnWithoutAdsWhenTheFileIsBad) {
  std::string path = ::testing::TempDir() + "/bad_ads.json";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // makeWorld reads it.
  std::ofstream(path) << "{\"version\": 1, \"networks\": 3}";
  app::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  options.platform = "android";
  options.adSettings = path;
  std::string notice;
  auto world = app::makeWorld(options, notice);
  world->loadScene("MainMenu_ZR");
  // These 120 frames of a sixtieth make two seconds of play, run to show that the menu keeps going
  // without ads.
  for (int i = 0; i < 120; ++i) world->frame(1.0f / 60);
  EXPECT_TRUE(world->log().contains("ads: " + path + ": networks: expected a list; playing with no ads"));
  // The mediation system is still added when the file is bad; it is merely disabled and answers
  // requests with false.
  auto* mediation = world->system<engine::AdMediation>();
  ASSERT_TRUE(mediation);
  EXPECT_FALSE(mediation->enabled());
  EXPECT_FALSE(mediation->showInterstitial());
  ASSERT_TRUE(FBEventHandler::instance);
  EXPECT_FALSE(FBEventHandler::instance->interstitialAd) << "nothing to load without settings";
  std::remove(path.c_str());
}

}  // namespace
