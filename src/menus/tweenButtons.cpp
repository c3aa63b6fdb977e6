#include "menus/tweenButtons.h"

#include "platform/core/class_info.h"
#include "platform/core/tween.h"

void tweenButtons::onEnable() {
  if (auto* tweens = world().system<engine::TweenSystem>())
    tweens->moveLocalY(gameObject(), 0, kSeconds, engine::Ease::OutElastic);
  else
    transform().setLocalPosition({transform().localPosition().x, 0, transform().localPosition().z});  // nothing to animate with: stand in place
}

void tweenButtons::onDisable() {
  // Back up for the next slide; the control keeps its own x.
  transform().setLocalPosition({transform().localPosition().x, kStartY, 0});
}

namespace {
const engine::Registration<tweenButtons> kRegistration([] {
  return engine::ClassBuilder<tweenButtons>("tweenButtons").build();
});
}  // namespace
