/*
 * Tests the network before handing the link to the device; with no Device system or no network, a
 * press does nothing and gives no message.
 */
#include "ads/adsManager.h"

#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"

void adsManager::gameURL(const std::string& value) {
  auto* device = world().system<engine::Device>();
  if (device && device->networkReachable()) device->openLink(value);
}

namespace {
const engine::Registration<adsManager> kRegistration([] {
  return engine::ClassBuilder<adsManager>("adsManager").op("gameURL", &adsManager::gameURL).build();
});
}  // namespace
