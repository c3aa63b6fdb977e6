/*
 * Restacks the active children on every update by setting their anchored heights from a running
 * offset.
 */
#include "platform/canvas/vertical_stack.h"

#include "platform/canvas/canvas.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

namespace engine {

void VerticalStack::arrange() {
  float top = 0;
  for (GameObject* child : gameObject().children()) {
    auto* rect = child->getComponent<RectTransform>();
    if (!rect || !child->activeSelf()) continue;
    rect->setAnchoredPosition({rect->anchoredPosition().x, -top});
    // With spacing 6 and heights 40 and 30, the children sit at 0, -46 and -82.
    top += rect->sizeDelta.y + spacing;
  }
}

namespace {
const Registration<VerticalStack> kRegistration([] {
  return ClassBuilder<VerticalStack>("VerticalStack").field("spacing", &VerticalStack::spacing).build();
});
}  // namespace

}  // namespace engine
