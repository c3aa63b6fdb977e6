/*
 * Starts a half-second elastic slide of the control's local x each time it is enabled; in a world
 * without a tween system it sets that x directly, keeping y and z.
 */
#include "menus/ButtonTweening.h"

#include "platform/core/class_info.h"
#include "platform/core/tween.h"

void ButtonTweening::onEnable() {
  if (auto* tweens = world().system<engine::TweenSystem>())
    tweens->moveLocalX(gameObject(), value, kSeconds, engine::Ease::OutElastic);
  else  // nothing to animate with: stand in place
    transform().setLocalPosition({value, transform().localPosition().y, transform().localPosition().z});
}

namespace {
const engine::Registration<ButtonTweening> kRegistration([] {
  return engine::ClassBuilder<ButtonTweening>("ButtonTweening").field("value", &ButtonTweening::value).build();
});
}  // namespace
