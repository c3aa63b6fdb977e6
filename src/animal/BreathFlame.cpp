/*
 * Each update asks the parent's animator whether a breath is in its flaming part and switches the
 * flame object to match.
 */
#include "animal/BreathFlame.h"

#include "platform/core/class_info.h"
#include "platform/graphics/animator.h"

namespace {
constexpr float kFrom = 0.15f, kUntil = 0.9f;  // the part of the breath's state that blows fire
}

bool BreathFlame::breathing(const engine::GameObject& animal) {
  auto* animator = animal.getComponent<engine::Animator>();
  if (!animator) return false;
  const std::string& state = animator->currentState();
  float t = animator->normalizedTime();
  // Both ends are excluded: at exactly 0.15 or 0.9 the flame is hidden, at 0.5 it shows.
  return (state == "breath fire" || state == "fly breath fire") && t > kFrom && t < kUntil;
}

void BreathFlame::update() {
  engine::GameObject* f = flame.get();
  engine::GameObject* animal = gameObject().parent();
  if (!f || !animal) return;
  bool on = breathing(*animal);
  // Switched only on a change, not on every update.
  if (f->activeSelf() != on) f->setActive(on);
}

namespace {
const engine::Registration<BreathFlame> kRegistration([] {
  return engine::ClassBuilder<BreathFlame>("BreathFlame").field("flame", &BreathFlame::flame).build();
});
}  // namespace
