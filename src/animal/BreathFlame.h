#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

// The flame of a fire breath: on the animal's fire effect object, it shows `flame` (a child
// reaching out ahead of the mouth) while the animal's animation breathes fire, and hides it
// otherwise. Drawing only.
class BreathFlame : public engine::Component {
 public:
  engine::Ref<engine::GameObject> flame;  // the drawn flame, hidden between breaths

  void update() override;
  /// Whether the animation of `animal` is breathing fire at this moment.
  static bool breathing(const engine::GameObject& animal);
};
