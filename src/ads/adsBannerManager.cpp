/*
 * Passes the link on with false as the second argument and no network test of its own; without a
 * Device system the call does nothing.
 */
#include "ads/adsBannerManager.h"

#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"

void adsBannerManager::gameURL(const std::string& value) {
  if (auto* device = world().system<engine::Device>()) device->openLink(value, false);
}

namespace {
const engine::Registration<adsBannerManager> kRegistration([] {
  return engine::ClassBuilder<adsBannerManager>("adsBannerManager").op("gameURL", &adsBannerManager::gameURL).build();
});
}  // namespace
