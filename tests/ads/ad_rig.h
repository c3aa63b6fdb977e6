/*
 * Builds the world that the ad tests run in. settingsText() writes a complete settings document
 * with a known latency, and AdRig parses it, adds the device, network and mediation to a headless
 * world, and puts the handler on an object. The tests then step time through the rig and read the
 * outcome from the log, the handler and the network.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "ads/FBEventHandler.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_network.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/device.h"
#include "support/test_world.h"

namespace ad_testing {

inline constexpr const char* kFirst = "p-inter-1";
inline constexpr const char* kSecond = "p-inter-2";
inline constexpr const char* kThird = "p-inter-3";
inline constexpr const char* kRewarded = "p-rewarded";
inline constexpr const char* kHouse = "h-inter";
// Must equal the 0.5 written into the settings text below, since the tests work out their waits
// from this constant.
inline constexpr double kLatency = 0.5;  // every placement's, unless a test says otherwise

/// Settings with the handler's network "partner" and a second network "house"; `placements`
/// gives extra behaviour by placement, as JSON objects ("{\"fills\": false}").
inline std::string settingsText(const std::map<std::string, std::string>& placements = {},
                                const std::string& order = R"(["partner"])", double gap = 60) {
  std::string p;
  // Only these ids are written out; an entry of `placements` under another id is ignored.
  for (const char* id : {kFirst, kSecond, kThird, kRewarded, kHouse, "h-rewarded"}) {
    auto it = placements.find(id);
    // An empty object is handled apart because splicing into it would leave a trailing comma.
    // Otherwise substr(1) drops the opening brace: {"fills": false} becomes {"latency": 0.5,
    // "fills": false}.
    std::string extra = it == placements.end() ? "{}" : it->second;
    // Splice the latency into the given object.
    std::string body = extra == "{}" ? R"({"latency": 0.5})" : R"({"latency": 0.5, )" + extra.substr(1);
    p += (p.empty() ? "" : ",") + std::string("\"") + id + "\": " + body;
  }
  // `order` is pasted in as raw JSON for both kinds of ad, so it must be a bracketed array. The
  // placement ids are spelled out again here and must match the constants above.
  return R"({"version": 1, "handlerNetwork": "partner",
    "networks": [
      {"name": "partner", "interstitials": ["p-inter-1", "p-inter-2", "p-inter-3"], "rewardedVideo": "p-rewarded"},
      {"name": "house", "interstitials": ["h-inter"], "rewardedVideo": "h-rewarded"}],
    "order": {"interstitial": )" + order + R"(, "rewardedVideo": )" + order + R"(},
    "panels": ["LevelSelection", "Success", "Failure", "Pause", "Exit"],
    "fullScreenGapSeconds": )" + std::to_string(gap) + R"(,
    "placements": {)" + p + "}}";
}

/// A headless world with a device, the stand-in network, the mediation and the handler.
struct AdRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  // These pointers do not own anything: the world does, and `handler` dangles once a test destroys
  // its object.
  engine::Device* device = nullptr;
  engine::AdNetwork* network = nullptr;
  engine::AdMediation* mediation = nullptr;
  FBEventHandler* handler = nullptr;

  explicit AdRig(const std::string& settings = settingsText(), bool android = true) {
    engine::DeviceSettings d;
    d.platform = android ? engine::DevicePlatform::Android : engine::DevicePlatform::Desktop;
    device = &world->addSystem(std::make_unique<engine::Device>(*world, d));
    auto parsed = engine::parseAdSettings(settings, "test.json");
    // ADD_FAILURE does not stop the constructor; it reports the parse error before std::get below
    // throws on the wrong alternative.
    if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
    network = &world->addSystem(
        std::make_unique<engine::AdNetwork>(*world, std::get<engine::AdSettings>(std::move(parsed))));
    // Takes the network's pointer, so the network has to be added first.
    mediation = &world->addSystem(std::make_unique<engine::AdMediation>(*world, network));
    handler = &world->createObject("AdHandler").addComponent<FBEventHandler>();
  }

  void frames(int n = 1) { testing_support::run(*world, n); }
  void seconds(double s) { testing_support::runSeconds(*world, static_cast<float>(s)); }
  /// Long enough for any load to be answered.
  void answer() { seconds(kLatency + 0.1); }
  // Counts the lines that contain `text`, from the whole life of the world; a shorter text
  // therefore matches more messages.
  int logged(const std::string& text) const {
    int n = 0;
    for (const std::string& line : world->log().lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  std::string interstitialPlacement() const {
    return handler->interstitialAd ? handler->interstitialAd->placement() : std::string("(none)");
  }
  // Asks both the scene and the network, so an ad object left behind after a close does not count
  // as showing.
  bool adOnScreen() const { return world->find("SampleAd") != nullptr && network->showing(); }
};

}  // namespace ad_testing
