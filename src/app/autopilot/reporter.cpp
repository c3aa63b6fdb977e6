/*
 * Turns the state of a running level into text: event lines go to the caller's callback, trace
 * lines straight to stderr. Events are found by polling, as global counters and the defenders'
 * movers are compared with what was last reported, so reportEvents has to be called again and
 * again while the level runs. The trace methods change nothing in the reporter; the step and
 * strike traces both build on describe, which puts the pursuit and the approach into one phrase.
 */
#include "app/autopilot/reporter.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "city/Attack_on_Pedestrians.h"
#include "city/EnemyAI.h"
#include "level/level_kinds.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"
#include "state/Globalscript.h"

namespace app::pilot {

// The variable's mere presence turns tracing on, whatever its value. A value of 1, 0 or plain text
// leaves the interval at 60 frames, so traceEvery_ never becomes zero and can be used as a
// divisor.
Reporter::Reporter(engine::World& world, const Perception& seen, std::function<void(const std::string&)> report)
    : world_(world), seen_(seen), report_(std::move(report)), trace_(std::getenv("STOMPTOWN_AUTOPILOT_TRACE") != nullptr) {
  // STOMPTOWN_AUTOPILOT_TRACE=N, N > 1: a line every N frames instead of every second.
  if (long long every = trace_ ? std::atoll(std::getenv("STOMPTOWN_AUTOPILOT_TRACE")) : 0; every > 1) traceEvery_ = every;
}

// A counter that rose by two between calls still gives one line, with the new total.
void Reporter::reportEvents() {
  char line[160];
  double at = world_.time().time();
  int meals = Globalscript::animalsCount + Globalscript::pedestriansCount;
  if (meals > meals_) {
    std::string victim;
    if (auto* eater = world_.findObjectOfType<Attack_on_Pedestrians>()) victim = eater->checkName;
    std::snprintf(line, sizeof line, "meal: %s (%d animals, %d people) at %.1f s", victim.c_str(),
                  Globalscript::animalsCount.ref(), Globalscript::pedestriansCount.ref(), at);
    report_(line);
  }
  // Stored even when the total fell: after a drop from 5 to 0, the next meal counts as 1 > 0 and
  // is reported.
  meals_ = meals;
  if (Globalscript::busesCount > buses_) {
    std::snprintf(line, sizeof line, "bus: %d of %d destroyed at %.1f s", Globalscript::busesCount.ref(),
                  Globalscript::totalTarget.ref(), at);
    report_(line);
  }
  buses_ = Globalscript::busesCount;
  if (Globalscript::buildingsCount > buildings_) {
    std::snprintf(line, sizeof line, "building: %d of %d destroyed at %.1f s", Globalscript::buildingsCount.ref(),
                  Globalscript::totalTarget1.ref(), at);
    report_(line);
  }
  buildings_ = Globalscript::buildingsCount;
  // A defender stops its patrol when it catches the animal: where that happened explains a loss.
  if (caught_) return;
  // Returns without setting caught_, so the defenders are looked at again on the next call.
  if (!world_.find("Panels")) return;  // the level is still loading
  for (const engine::Ref<engine::GameObject>& defender : seen_.defenders()) {
    engine::GameObject* found = defender.get();
    if (!found) continue;
    engine::GameObject& o = *found;
    auto* guard = o.getComponent<EnemyAI>();
    auto* mover = o.getComponent<engine::WaypointMover>();
    // caught_ is tested again here because the loop runs on after a catch; a second stopped
    // defender in the same pass adds no line.
    if (caught_ || !guard || !mover || !mover->isStopped() || !o.activeInHierarchy()) continue;
    caught_ = true;
    engine::Vec3 g = o.transform().position();
    std::string where;
    if (engine::GameObject* animal = level::activeAnimal(kindFromKeys(world_.store()))) {
      engine::Vec3 a = animal->transform().position();
      char at[80];
      std::snprintf(at, sizeof at, ", the animal at (%.1f, %.1f)", a.x, a.z);
      where = at;
    }
    std::snprintf(line, sizeof line, "caught: by %s at (%.1f, %.1f), touched by %s%s at %.1f s", o.path().c_str(), g.x,
                  g.z, guard->checkName.c_str(), where.c_str(), at);
    report_(line);
  }
}

// Does not look at trace_ itself, so the caller asks tracing() first; the same holds for
// traceWedge.
void Reporter::traceStep(engine::GameObject& animal, Need need, const Pursuit& pursuit,
                         const Approach& approach) const {
  long long frame = static_cast<long long>(world_.time().frameCount());
  if (frame % 600 == 0) {
    for (const Guard& g : seen_.guards()) {
      std::fprintf(stderr, "trace defender at (%.1f, %.1f), %.1f m/s, reach %.1f m, round", g.at.x, g.at.z, g.speed,
                   g.reach);
      for (engine::Vec3 p : g.round) std::fprintf(stderr, " (%.1f, %.1f)", p.x, p.z);
      std::fprintf(stderr, "\n");
    }
    Body b = bodyOf(animal);
    std::fprintf(stderr, "trace body from %.2f to %.2f m, radius %.2f m\n", b.back, b.front, b.radius);
  }
  if (frame % traceEvery_ == 0) {
    std::string corners;
    // At most three corners are written out, while the count printed beside them is that of the
    // whole path.
    for (size_t i = 0; i < pursuit.path.size() && i < 3; ++i) {
      char c[40];
      std::snprintf(c, sizeof c, " (%.1f, %.1f)", pursuit.path[i].x, pursuit.path[i].z);
      corners += c;
    }
    std::fprintf(stderr, "trace %.2f s: need %d, energy %.2f, %s; %zu corners:%s\n", world_.time().time(),
                 static_cast<int>(need), energyLeft(), describe(pursuit, approach).c_str(), pursuit.path.size(), corners.c_str());
  }
}

void Reporter::traceWedge(engine::GameObject& animal, int wedges) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  if (!physics) return;
  // Along the whole body, from its back to its front, a metre wider than it is.
  std::string near;
  Body b = bodyOf(animal);
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  std::set<const engine::GameObject*> seen;
  // The step never exceeds the sphere's radius, so no stretch of the body is missed. With back -2,
  // front 1 and radius 0.5, spheres of 1.5 m sit at -2, -1, 0 and 1; the small tolerance keeps the
  // last one despite rounding.
  for (float along = b.back; along <= b.front + 1e-3f; along += std::max(1.0f, b.radius)) {
    engine::Vec3 at = here + heading * along + engine::Vec3{0, b.radius, 0};
    for (engine::Collider* c : physics->overlapSphere(at, b.radius + 1.0f)) {
      engine::GameObject* o = &c->gameObject();
      // An object met by several spheres or owning several colliders is listed once, at the first
      // distance that found it.
      if (isWithin(o, &animal) || !seen.insert(o).second) continue;
      char part[96];
      std::snprintf(part, sizeof part, " %s (%.0f m along)", o->path().c_str(), along);
      near += part;
    }
  }
  std::fprintf(stderr, "trace %.2f s: wedged %d times, touching%s\n", world_.time().time(), wedges, near.c_str());
}

// Without a playing animal or a target it returns early, so callers may pass a pursuit whose
// target is gone.
std::string Reporter::describe(const Pursuit& pursuit, const Approach& approach) const {
  char line[256];
  engine::GameObject* animal = level::activeAnimal(kindFromKeys(world_.store()));
  engine::GameObject* target = pursuit.target.get();
  if (!animal) return "no animal is playing";
  engine::Vec3 at = animal->transform().position();
  if (!target) {
    std::snprintf(line, sizeof line, "%s at (%.1f, %.1f, %.1f) has no target left", animal->name.c_str(), at.x, at.y,
                  at.z);
    return line;
  }
  engine::Vec3 to = target->transform().position();
  std::snprintf(line, sizeof line, "%s at (%.1f, %.1f, %.1f) heads for %s at (%.1f, %.1f), %.1f m away, wedged %d times",
                animal->name.c_str(), at.x, at.y, at.z, target->path().c_str(), to.x, to.z, flatDistance(at, to),
                pursuit.wedges);
  std::string text = line;
  // An approach chosen for an earlier target is left out, since its spot says nothing about this
  // one.
  if (approach.target.get() == target) {
    std::snprintf(line, sizeof line, ", strikes from (%.1f, %.1f)", approach.spot.x, approach.spot.z);
    text += line;
    if (approach.stage) {
      std::snprintf(line, sizeof line, " going in from (%.1f, %.1f)%s", approach.stage->x, approach.stage->z,
                    approach.entry == Entry::GoingIn ? ", on its way in" : "");
      text += line;
    }
  }
  return text;
}

// Tests trace_ itself, so strikeAt can call it after each press that took.
void Reporter::traceStrike(const engine::GameObject& struck, const Pursuit& pursuit, const Approach& approach) const {
  if (trace_)
    std::fprintf(stderr, "trace %.2f s: strike at %s, energy %.2f, %s\n", world_.time().time(), struck.path().c_str(),
                 energyLeft(), describe(pursuit, approach).c_str());
}

}  // namespace app::pilot
