#include "menus/tweenButtons.h"

#include "platform/class_info.h"
#include "platform/tween.h"

void tweenButtons::onEnable() {
  if (auto* tweens = world().system<engine::TweenSystem>())
    tweens->moveLocalY(gameObject(), 0, kSeconds, engine::Ease::OutElastic);
  else
    transform().localPosition.y = 0;  // nothing to animate with: stand in place
}

void tweenButtons::onDisable() {
  // Back up for the next slide; the control keeps its own x.
  engine::Vec3& p = transform().localPosition;
  p = {p.x, kStartY, 0};
}

namespace {
const engine::Registration<tweenButtons> kRegistration([] {
  return engine::ClassBuilder<tweenButtons>("tweenButtons").build();
});
}  // namespace
