/*
 * Switches a guard's ring and mark on while the played animal is close to the guard's trigger
 * sphere. Each update measures the gap between the two outlines on the ground and compares it with
 * warnGap; near_ holds the last answer, so the parts are switched only on a change.
 */
#include "city/GuardWarning.h"

#include <algorithm>
#include <cmath>

#include "city/EnemyAI.h"
#include "city/NavMeshMovement.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace {
float largest(engine::Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

// Puts the parts in step with near_, which update relies on when it skips unchanged states.
void GuardWarning::start() { show(false); }

float GuardWarning::reach() const {
  // Uses the first trigger sphere: radius 2 at scale (1, 3, 1) reaches 6.
  for (auto* sphere : gameObject().getComponents<engine::SphereCollider>())
    if (sphere->isTrigger()) return sphere->radius() * largest(transform().lossyScale());
  return 0;
}

float GuardWarning::gapTo(const engine::GameObject& animal) const {
  float body = 0;
  if (auto* capsule = animal.getComponent<engine::CapsuleCollider>())
    body = capsule->radius() * largest(animal.transform().lossyScale());
  engine::Vec3 d = animal.transform().position() - transform().position();
  // Height is ignored. An offset of 6 and 8 is 10 apart; less a reach of 6 and a body of 1 leaves
  // 3. Overlap gives a negative gap.
  return std::hypot(d.x, d.z) - reach() - body;
}

void GuardWarning::update() {
  engine::World& w = world();
  bool near = false;
  if (!EnemyAI::levelOver()) {
    // The chosen kind's animal; a scene without the kinds' set-up (the sandbox) has one "Player".
    engine::GameObject* animal = playedAnimal(w);
    if (!animal) animal = w.findWithTag("Player");
    near = animal && gapTo(*animal) < warnGap;
  }
  if (near != near_) show(near);
}

void GuardWarning::show(bool on) {
  near_ = on;
  for (auto* part : {ring.get(), mark.get()})
    if (part) part->setActive(on);
}

namespace {
const engine::Registration<GuardWarning> kRegistration([] {
  return engine::ClassBuilder<GuardWarning>("GuardWarning")
      .field("ring", &GuardWarning::ring)
      .field("mark", &GuardWarning::mark)
      .field("warnGap", &GuardWarning::warnGap)
      .build();
});
}  // namespace
