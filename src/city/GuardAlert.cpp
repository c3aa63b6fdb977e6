/*
 * Combines the warnings of all listed guards into one HUD line. Missing guards and those without a
 * GuardWarning are skipped, so an empty list hides the line.
 */
#include "city/GuardAlert.h"

#include "city/GuardWarning.h"
#include "platform/core/class_info.h"

void GuardAlert::lateUpdate() {
  bool near = false;
  for (auto& guard : guards)
    if (engine::GameObject* g = guard.get())
      if (auto* warning = g->getComponent<GuardWarning>(); warning && warning->near()) near = true;
  // Touches the line only when its state has to change.
  if (engine::GameObject* l = line.get(); l && l->activeSelf() != near) l->setActive(near);
}

namespace {
const engine::Registration<GuardAlert> kRegistration([] {
  return engine::ClassBuilder<GuardAlert>("GuardAlert")
      .field("guards", &GuardAlert::guards)
      .field("line", &GuardAlert::line)
      .build();
});
}  // namespace
