/*
 * Forwards the address it is given to the device's link opener and keeps no state; without a
 * device system the call does nothing.
 */
#include "ads/adsBannerManager.h"

#include "platform/class_info.h"
#include "platform/device.h"
#include "platform/world.h"

void adsBannerManager::gameURL(const std::string& value) {
  if (auto* device = world().system<engine::Device>()) device->openLink(value, false);
}

namespace {
const engine::Registration<adsBannerManager> kRegistration([] {
  return engine::ClassBuilder<adsBannerManager>("adsBannerManager").op("gameURL", &adsBannerManager::gameURL).build();
});
}  // namespace
