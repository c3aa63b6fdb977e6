/*
 * Shows score pop-ups by cycling through a pool of labels. The pool is either set beforehand or
 * gathered from the children at start, and index carries the turn from one call to the next.
 */
#include "city/FloatingPoint.h"

#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/object.h"

void FloatingPoint::awake() { instance = this; }

void FloatingPoint::start() {
  index = 0;
  // A pool left empty is the labels placed under this object, in order.
  if (floatingText.empty()) {
    // A std::function because the lambda has to call itself; each child comes before its own
    // children, which fixes the order of the pool.
    std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& o) {
      for (engine::GameObject* child : o.children()) {
        if (auto* label = child->getComponent<engine::Text>()) floatingText.emplace_back(label);
        collect(*child);
      }
    };
    collect(gameObject());
  }
}

void FloatingPoint::showFloatingText(float score) {
  if (floatingText.empty()) return;
  // With three labels the slots run 0, 1, 2, then 3 wraps to 0, reusing the oldest even if it is
  // still showing.
  if (index >= static_cast<int>(floatingText.size())) index = 0;
  if (engine::Text* label = floatingText[index].get()) {
    label->gameObject().setActive(true);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(score));  // 1 -> "1", 0.1 -> "0.1"
    label->text = std::string("+") + digits;
  }
  // Advances even when the label was destroyed, so a dead slot costs one pop-up and does not block
  // the rest.
  index += 1;
}

namespace {
const engine::Registration<FloatingPoint> kRegistration([] {
  return engine::ClassBuilder<FloatingPoint>("FloatingPoint")
      .field("floatingText", &FloatingPoint::floatingText)
      .field("index", &FloatingPoint::index)
      .op("showFloatingText", &FloatingPoint::showFloatingText)
      .build();
});
}  // namespace
