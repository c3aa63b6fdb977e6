/*
 * Walks a pedestrian round its waypoints and reacts to the animal being played. Each frame update
 * takes the current waypoint, lets alarm test the animal's distance, moves the waypoint index on,
 * spends the cry allowance and last lets followRoute steer the agent. `increment` remembers which
 * side of LookRadius the animal was on, so alarm acts on crossings only. Finddistance, Range and
 * Globalscript::Civilliansound are shared between walkers, while the other state belongs to one.
 * Being eaten runs from startragdoll through delayragdoll and Dead to Respawn, joined by timed
 * calls.
 */
#include "city/NavMeshMovement.h"

#include "city/city_links.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/menu_values.h"
#include "state/saved_keys.h"

namespace {

// The three holder kinds differ in type only, so one template serves them. An absent holder or an
// index outside its list gives null: with 3 players, 0 to 2 are valid and 3 is not.
template <class Holder>
engine::GameObject* pick(int index) {
  Holder* holder = Holder::instance.get();
  if (!holder || index < 0 || index >= static_cast<int>(holder->Players.size())) return nullptr;
  return holder->Players[index].get();
}

}  // namespace

// The flags are tested in the order dino, gorilla, snake and the first that is 1 decides. If that
// kind's holder or entry is missing the result is null; the later kinds are not tried.
engine::GameObject* playedAnimal(engine::World& world) {
  if (world.store().getInt(keys::kDinoMode) == 1)
    return pick<ScriptHolder>(state::playerSelectionIndex(keys::Kind::Dino));
  if (world.store().getInt(keys::kGorillaMode) == 1)
    return pick<ScriptHolder_Two>(state::playerSelectionIndex(keys::Kind::Gorilla));
  if (world.store().getInt(keys::kSnakeMode) == 1)
    return pick<ScriptHolder_Three>(state::playerSelectionIndex(keys::Kind::Snake));
  return nullptr;
}

void NavMeshMovement::start() {
  player = playedAnimal(world());
  animator = getComponent<engine::Animator>();
  if (engine::GameObject* points = MovingPoints.get()) {
    // Emptied first, so that the children replace whatever the list held instead of being added to
    // it. Without MovingPoints the list stays as it was.
    targertArray.clear();
    for (engine::GameObject* child : points->children()) targertArray.emplace_back(child);
  }
  agentDestination = Referencmovingpoint;
  agent = getComponent<engine::NavAgent>();
  if (engine::NavAgent* a = agent.get(); a && agentDestination) {
    a->setDestination(agentDestination->transform().position());
    // Marks the reference point as the current target, which makes followRoute hold the waypoints
    // back until the agent has arrived there.
    heading_ = agentDestination;
  }
  Finddistance = true;
  Helpsound = true;
}

void NavMeshMovement::update() {
  // The empty test comes first because size() - 1 would wrap round to a huge number on an empty
  // list. The clamp keeps the index inside the list: with 4 waypoints, an index of 4 or more reads
  // entry 3.
  if (!targertArray.empty()) destination = targertArray[std::min<size_t>(pointCount, targertArray.size() - 1)];
  if (Finddistance) alarm();
  if (engine::GameObject* d = destination.get()) {
    int count = static_cast<int>(targertArray.size());
    // The index moves on within targetSwitchDistance and wraps in the same frame, so followRoute
    // below sees a valid one. With 4 waypoints, reaching entry 3 makes the index 4, then 0.
    if (engine::distance(transform().position(), d->transform().position()) < targetSwitchDistance &&
        pointCount != count)
      pointCount += 1;
    if (pointCount >= count) pointCount = 0;
  }
  // Civilliansound is one flag for all walkers, and the first to get here with an allowance takes
  // it. As alarm runs earlier in the same update, a walker that has just noticed the animal can
  // spend it at once.
  if (Helpsound && Globalscript::Civilliansound) {
    Helpsound = false;
    Globalscript::Civilliansound = false;
    // The allowance is spent on a cry for help: a man cries once, a woman again every
    // AIsoundDelay seconds while the animal is near (one round of cries at a time).
    if (!isInvoking("Civillian_voice")) Civillian_voice();
  }
  followRoute();
}

void NavMeshMovement::alarm() {
  // Looked up again while missing, so that the walker does not depend on which start ran first.
  if (!player) player = playedAnimal(world());
  engine::GameObject* animal = player.get();
  if (!animal) return;
  float d = engine::distance(animal->transform().position(), transform().position());
  // Acts once per crossing, not once per frame. With a LookRadius of 10, a calm walker starts
  // running at 9.9, an alarmed one calms at 10.1, and at exactly 10 neither branch runs.
  if (d < LookRadius && increment) {
    increment = false;
    Range = true;
    Globalscript::Civilliansound = true;
    if (engine::Animator* a = animator.get()) a->setBool("Run", true);
    if (engine::NavAgent* a = agent.get()) a->setSpeed(5);
  } else if (d > LookRadius && !increment) {
    increment = true;
    Helpsound = true;
    Globalscript::Civilliansound = false;
    // The run outlasts the alarm: the animation and the speed change back only when Walk is
    // called, 3 seconds later.
    invoke("Walk", 3);
    Range = false;
  }
}

void NavMeshMovement::followRoute() {
  // The agent goes on to the current waypoint once the bookkeeping moves on, or once it stands
  // at the place it was sent to (the reference point, which need not be near a waypoint).
  engine::NavAgent* a = agent.get();
  engine::GameObject* next = pointCount < static_cast<int>(targertArray.size()) ? targertArray[pointCount].get() : nullptr;
  // Leaves early when the agent is already bound for this waypoint, so that a path is not asked
  // for every frame. `next` is null for an empty route or a waypoint that is gone.
  if (!a || !next || next == heading_.get()) return;
  if (heading_ && heading_ == agentDestination && !a->hasArrived()) return;
  // The waypoint is recorded only if the agent accepts it; after a refusal heading_ is unchanged
  // and the next frame asks again.
  if (a->setDestination(next->transform().position())) heading_ = next;
}

void NavMeshMovement::Walk() {
  if (engine::Animator* a = animator.get()) a->setBool("Run", false);
  if (engine::NavAgent* a = agent.get()) a->setSpeed(3);
}

void NavMeshMovement::Delay() { invoke("Civillian_voice", AIsoundDelay); }

// A woman's cry schedules the next through Delay, which calls back here. Range and IsLive are
// tested at each call, so the chain ends by itself at the first call that finds either false. A
// man's cry schedules nothing.
void NavMeshMovement::Civillian_voice() {
  if (Range && IsLive && gameObject().tag == "Male") city::playSound(&AudioHandler::PlayHelp);
  if (Range && IsLive && gameObject().tag == "Female") {
    city::playSound(&AudioHandler::PlayFemaleSound);
    Delay();
  }
}

// The zero delay lets the caller finish with the object still active before delayragdoll hides it.
void NavMeshMovement::startragdoll(engine::Transform& direction, float force) {
  ragdollDirection_ = &direction.gameObject();
  ragdollForce_ = force;
  invoke("delayragdoll", 0);
}

// Dead schedules Respawn on an object that is already inactive, so the return depends on timed
// calls running while it is hidden.
void NavMeshMovement::delayragdoll() {
  gameObject().setActive(false);
  Dead();
}

void NavMeshMovement::Dead() {
  IsLive = false;
  invoke("Respawn", 10);
}

// Moved before it is shown, so that it does not appear for a moment where it was eaten. Without a
// first waypoint it comes back where it was.
void NavMeshMovement::Respawn() {
  if (!targertArray.empty())
    if (engine::GameObject* first = targertArray[0].get()) {
      transform().setPosition(first->transform().position());
      transform().setRotation(first->transform().rotation());
    }
  gameObject().setActive(true);
}

void NavMeshMovement::PauseMovement() {
  if (engine::NavAgent* a = agent.get()) a->stop();
}

void NavMeshMovement::ResumeMovement() {
  if (engine::NavAgent* a = agent.get()) a->resume();
}

namespace {
// The timed calls above name their operations by string, so a renamed method needs its name
// changed both here and in its invoke.
const engine::Registration<NavMeshMovement> kRegistration([] {
  using N = NavMeshMovement;
  return engine::ClassBuilder<N>("NavMeshMovement")
      .field("increment", &N::increment)
      .field("destination", &N::destination)
      .field("MovingPoints", &N::MovingPoints)
      .field("pointCount", &N::pointCount)
      .field("targertArray", &N::targertArray)
      .field("Helpsound", &N::Helpsound)
      .staticField("Finddistance", &N::Finddistance)
      .field("Referencmovingpoint", &N::Referencmovingpoint)
      .field("agentDestination", &N::agentDestination)
      .field("targetSwitchDistance", &N::targetSwitchDistance)
      .field("LookRadius", &N::LookRadius)
      .staticField("Range", &N::Range)
      .field("AIsoundDelay", &N::AIsoundDelay)
      .field("player", &N::player)
      .field("IsLive", &N::IsLive)
      .op("delayragdoll", &N::delayragdoll)
      .op("Dead", &N::Dead)
      .op("Respawn", &N::Respawn)
      .op("Walk", &N::Walk)
      .op("Delay", &N::Delay)
      .op("Civillian_voice", &N::Civillian_voice)
      .op("PauseMovement", &N::PauseMovement)
      .op("ResumeMovement", &N::ResumeMovement)
      .build();
});
}  // namespace
