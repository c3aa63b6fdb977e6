/*
 * Turns animation progress into one blast per attack. Each update compares the animator's state
 * and time with those of the last update, arms when an attack with a style begins, and spawns once
 * the blow's part is reached. An attack left before then spawns nothing.
 */
#include "animal/AttackFx.h"

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/graphics/animator.h"

AttackBlast::Style AttackFx::styleOf(const std::string& state) const {
  if (state == "Attack") return attack;
  if (state == "Attack1") return attack1;
  if (state == "Attack2") return attack2;
  return AttackBlast::Style::None;
}

engine::Vec3 AttackFx::placeOf(AttackBlast::Style style) const {
  using S = AttackBlast::Style;
  switch (style) {
    case S::DustRing:
    case S::ShockRing: return ground;
    case S::Burst: return chest;
    case S::Streak:
    case S::Bite:
    case S::Whip:
    case S::None: break;
  }
  return mouth;
}

void AttackFx::update() {
  auto* animator = getComponent<engine::Animator>();
  if (!animator) return;
  const std::string& state = animator->currentState();
  float time = animator->stateTime();
  // A new state, or the same attack started over by another press.
  if (state != state_ || time < stateTime_) {
    if (state != state_) state_ = state;
    armed_ = styleOf(state) != AttackBlast::Style::None;
  }
  // Kept up after the blow too, so that a later drop in time shows as a restart.
  stateTime_ = time;
  if (!armed_ || animator->normalizedTime() < kBlowAt) return;
  // Disarmed at the blow, so later frames of the same attack add no second blast.
  armed_ = false;
  AttackBlast::Style style = styleOf(state);
  const engine::Transform& t = transform();
  engine::Vec3 at = t.localToWorld().transformPoint(placeOf(style));
  // With reach 2 and an x scale of 1.5 the blast is 3 metres in size.
  AttackBlast::spawn(world(), style, at, t.rotation(), reach * t.lossyScale().x);
}

namespace {
const engine::Registration<AttackFx> kRegistration([] {
  return engine::ClassBuilder<AttackFx>("AttackFx")
      .field("reach", &AttackFx::reach)
      .field("ground", &AttackFx::ground)
      .field("chest", &AttackFx::chest)
      .field("mouth", &AttackFx::mouth)
      .build();
});
}  // namespace
