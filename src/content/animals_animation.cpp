/*
 * Builds one state machine per animal kind from a shared layout, so the kinds differ only in name
 * and timings. Gameplay code drives it through the named parameters, and the rules in make turn
 * those into states. The finished controllers are constant and shared by all animals of a kind.
 */
#include "content/animals_animation.h"

namespace content {

namespace {

/// Seconds each state lasts at speed 1; a heavier animal moves more slowly.
struct Timing {
  // The tables in animalController fill these fields by position, so reordering them silently
  // swaps durations.
  float stride;      // one locomotion cycle
  float breathFire;  // one breath of fire
  float attack, attack1, attack2;
  float death;
};

std::shared_ptr<const engine::AnimatorController> make(const char* name, const Timing& t) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = name;
  c->addFloat("Forward").addFloat("Turn").addFloat("Jump");
  // OnGround starts true, since false would meet the Airborne rule before anything has set it.
  c->addBool("Fire").addBool("OnGround", true);
  c->addTrigger("Attack").addTrigger("Attack1").addTrigger("Attack2").addTrigger("Dead");
  c->addState("Grounded", t.stride, true)
      .addState("Airborne", t.stride * 0.75f, true)
      .addState("breath fire", t.breathFire, false)
      .addState("fly breath fire", t.breathFire, false)
      .addState("Attack", t.attack, false)
      .addState("Attack1", t.attack1, false)
      .addState("Attack2", t.attack2, false)
      .addState("Dead", t.death, false, true);
  c->defaultState = "Grounded";
  // Dying wins over everything; an attack interrupts whatever plays.
  c->onTrigger("Dead", "Dead").onTrigger("Attack", "Attack").onTrigger("Attack1", "Attack1").onTrigger("Attack2",
                                                                                                      "Attack2");
  // Fire while off the ground satisfies both of the last two rules, so the fire state is listed
  // ahead of plain Airborne.
  c->whileBools("breath fire", {{"Fire", true}, {"OnGround", true}})
      .whileBools("fly breath fire", {{"Fire", true}, {"OnGround", false}})
      .whileBools("Airborne", {{"OnGround", false}});
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> animalController(AnimalKind kind) {
  // The first call builds all three, whichever kind it asks for; later calls hand out the same
  // pointers.
  static const auto dinosaur = make("Dinosaur", {1.2f, 1.6f, 1.1f, 0.9f, 1.3f, 2.4f});
  static const auto gorilla = make("Gorilla", {1.0f, 1.4f, 1.0f, 0.8f, 1.2f, 2.0f});
  static const auto snake = make("Snake", {1.4f, 1.5f, 0.9f, 0.7f, 1.1f, 1.8f});
  switch (kind) {
    case AnimalKind::Dinosaur: return dinosaur;
    case AnimalKind::Gorilla: return gorilla;
    case AnimalKind::Snake: return snake;
  }
  return dinosaur;
}

}  // namespace content
