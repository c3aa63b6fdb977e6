/*
 * Checks when a press on a promotion reaches the device as a link to open. Each case builds a
 * fresh world with a Device system, calls gameURL on a component and reads what the device
 * recorded in requestedLinks.
 */
#include "ads/adsManager.h"

#include <gtest/gtest.h>

#include "ads/adsBannerManager.h"
#include "platform/core/device.h"
#include "support/test_world.h"

namespace {

constexpr const char* kLink = "https://www.example.com/stomptown/promoted";

// The store-link button asks about the network first; the banner does not.
TEST(adsManager, OpensTheStoreLinkOnlyWithANetworkAndTheBannerRegardless) {
  struct Case {
    bool banner;
    bool offline;
    size_t opened;
  };
  // Columns are banner, offline, opened. Only {false, true, 0}, the button while offline, expects
  // no request.
  const Case cases[] = {{false, false, 1}, {false, true, 0}, {true, false, 1}, {true, true, 1}};
  for (const Case& c : cases) {
    auto world = testing_support::makeWorld();
    auto& device = world->addSystem(std::make_unique<engine::Device>(*world, engine::DeviceSettings{}));
    device.setOffline(c.offline);
    engine::GameObject& button = world->createObject("Promo");
    if (c.banner) button.addComponent<adsBannerManager>().gameURL(kLink);
    else button.addComponent<adsManager>().gameURL(kLink);
    EXPECT_EQ(device.requestedLinks().size(), c.opened) << (c.banner ? "banner" : "button") << " offline " << c.offline;
  }
}

TEST(adsManager, AnAddressThatIsNoHttpsPageIsRefusedByBoth) {
  auto world = testing_support::makeWorld();
  auto& device = world->addSystem(std::make_unique<engine::Device>(*world, engine::DeviceSettings{}));
  engine::GameObject& button = world->createObject("Promo");
  button.addComponent<adsManager>().gameURL("javascript:alert(1)");
  // An https prefix alone does not pass. Both components share one device, so the single check
  // below covers both refusals.
  button.addComponent<adsBannerManager>().gameURL("https://www.example.com/a;rm -rf");
  EXPECT_TRUE(device.requestedLinks().empty());
}

}  // namespace
