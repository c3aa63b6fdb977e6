#include "platform/splash.h"

#include "platform/class_info.h"
#include "platform/world.h"

namespace engine {

void SplashScreen::start() { shownAt_ = world().time().unscaledTime(); }

void SplashScreen::update() {
  // Unscaled: a time scale left at 0 by an earlier run of the menu must not hold the splash.
  if (leaving_ || world().time().unscaledTime() - shownAt_ < seconds) return;
  leaving_ = true;
  world().loadScene(nextScene);
}

namespace {
const Registration<SplashScreen> kRegistration([] {
  return ClassBuilder<SplashScreen>("SplashScreen")
      .field("seconds", &SplashScreen::seconds)
      .field("nextScene", &SplashScreen::nextScene)
      .build();
});
}  // namespace

}  // namespace engine
