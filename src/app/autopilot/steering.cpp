#include "app/autopilot/steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "animal/DinoController.h"
#include "app/autopilot/panels.h"
#include "city/Building.h"
#include "city/building_collapse.h"
#include "level/level_kinds.h"
#include "platform/canvas/input.h"
#include "platform/navigation/navigation.h"
#include "platform/store/store.h"

namespace app::pilot {

namespace {

constexpr int kRepathFrames = 20;       // a chased walker moves: the path is renewed this often
constexpr float kCornerReached = 1.2f;  // metres from a corner that count as there
constexpr float kStrikeReach = 3.5f;    // metres from the strike spot at which to strike
constexpr float kStaged = 2.5f;         // metres from the staging point that count as there
constexpr int kProgressFrames = 60;     // how often progress is checked
constexpr float kGuardMargin = 1.5f;    // metres kept between the body and a defender's reach
constexpr float kGuardLookAhead = 1.5f; // seconds of a defender's walk foreseen
constexpr float kLongLookAhead = 3.0f;  // seconds of it foreseen for a long body
constexpr float kMoveAhead = 0.4f;      // seconds of the animal's own move foreseen
constexpr float kGuardNear = 45;        // metres within which defenders are watched
constexpr int kBatterFrames = 60 * 8;   // frames spent battering a building in the way
constexpr int kLeapFrames = 45;         // frames of a leap over what holds the animal
// A building in the way is battered only with energy for the blows that fell it.
constexpr float kBatterEnergy = DinoController::kAttackCost * city::kBuildingBlows;

}  // namespace

engine::Vec3 Steering::aim(engine::GameObject& animal, engine::GameObject& target, bool strike, Pursuit& pursuit) {
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 there = target.transform().position();
  if (!strike) {
    auto* nav = world_.system<engine::Navigation>();
    if (nav && nav->hasNavMesh())
      if (auto p = nav->nearestPoint(there, 3.0f)) return *p;
    return there;
  }
  if (approach_.target.get() != &target) {
    if (lastSpotTarget_ != &target) badSpots_.clear();
    lastSpotTarget_ = &target;
    approach_.spot = planner_.strikeSpot(animal, target, badSpots_);
    approach_.stage = planner_.stagingPoint(animal, approach_.spot);
    approach_.target = &target;
    approach_.entry = approach_.stage ? Entry::ToStage : Entry::Direct;
    pursuit.path.clear();
  }
  // A spot on a defender's round is reached square to the round, from out of its reach, so
  // that the way in is short and the body lies away from the defender.
  float toSpot = flatDistance(here, approach_.spot);
  if (approach_.entry == Entry::ToStage && toSpot >= kStrikeReach) {
    if (flatDistance(here, *approach_.stage) >= kStaged) return *approach_.stage;
    approach_.entry = Entry::GoingIn;
    pursuit.path.clear();
  } else if (approach_.entry == Entry::GoingIn && toSpot > seen_.guardZone(animal) + 10) {
    approach_.entry = Entry::ToStage;  // driven far off: out to the staging point again
    pursuit.path.clear();
  }
  return approach_.spot;
}

void Steering::steer(engine::GameObject& animal, engine::GameObject& target, bool strike, Pursuit& pursuit) {
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 there = target.transform().position();
  engine::Vec3 foot = aim(animal, target, strike, pursuit);
  bool changed = false;

  // The animal strikes where its blow lands, from wherever it stands; at its spot with the blow
  // falling short (something stands between), it goes in at the target itself.
  bool atSpot = strike && flatDistance(here, approach_.spot) < kStrikeReach;
  bool inReach = strike && seen_.blowLands(animal, target);
  bool leanIn = strike && atSpot && !inReach;
  if (inReach) {
    // At the target's foot: face it, lean in and strike whenever the button takes a press,
    // unless a defender comes: then the animal gives way and comes back.
    // Facing the target swings the whole body round (a snake's tail sixteen metres behind it):
    // the turn is foreseen too.
    pursuit.stuckFrames = 0;
    engine::Vec3 away = avoidGuards(animal, flat(there - here), changed);
    if (!changed) {
      strikeAt(animal, target, pursuit);
      return;
    }
    pursuit.frames = std::max(0, pursuit.frames - 1);
    setStick(away, false);
    return;
  }

  if (move_ == Move::Batter && batter(animal, pursuit)) return;

  if (--pursuit.pathAge <= 0 || pursuit.path.empty()) {
    pursuit.path = planner_.path(animal, foot, pursuit.way);
    if (nav) widenCorners(*nav, pursuit.path, clearance(animal));
    // No way from here: the animal stands off the navmesh (where a fallen building stood, say);
    // it walks out to the nearest walkable place first.
    if (pursuit.path.empty() && nav && nav->hasNavMesh())
      if (auto out = nav->nearestPoint(here, 20); out && flatDistance(*out, here) > 0.5f) pursuit.path = {*out};
    pursuit.pathAge = kRepathFrames;
  }
  std::vector<engine::Vec3>& path = pursuit.path;
  while (path.size() > 1 && flatDistance(path.front(), here) < kCornerReached) path.erase(path.begin());
  engine::Vec3 next = path.empty() ? there : path.front();
  if (path.size() == 1 && !strike) next = there;  // the last stretch runs at the walker itself
  if (leanIn) next = there;

  if (jumpHeld_ && (move_ != Move::Leap || moveFrames_ < kLeapFrames - 1)) {
    world_.input().setButton("Jump", false, kSource);
    jumpHeld_ = false;
  }
  if (move_ == Move::Sidestep || move_ == Move::Leap) {
    if (moveFrames_ > 0) {
      --moveFrames_;
      setStick(avoidGuards(animal, detour_, changed), false);
      return;
    }
    move_ = Move::Travel;
  }
  float far = flatDistance(here, there);
  engine::Vec3 way = avoidGuards(animal, flat(next - here), changed);
  if (changed) {
    // Waiting for a defender to walk on is no sign of being stuck, nor of a target out of reach.
    pursuit.stuckFrames = 0;
    pursuit.frames = std::max(0, pursuit.frames - 1);
    pursuit.bestDistance = std::numeric_limits<float>::max();
    setStick(way, false);
    return;
  }
  if (world_.time().frameCount() % kProgressFrames == 0) checkProgress(animal, target, strike, next, pursuit);
  setStick(way, far > 10);
}

bool Steering::batter(engine::GameObject& animal, Pursuit& pursuit) {
  // A building the animal is wedged against comes down after a few blows, as a player would
  // clear the way.
  engine::GameObject* wall = batter_.get();
  if (!wall) {
    move_ = Move::Travel;  // it is gone already
    return false;
  }
  auto* building = wall->getComponent<Building>();
  if (wall->activeInHierarchy() && building && building->AttackingHit < city::kBuildingBlows && --moveFrames_ > 0) {
    bool changed = false;
    engine::Vec3 away = avoidGuards(animal, {}, changed);
    if (changed) setStick(away, false);
    else strikeAt(animal, *wall, pursuit);
    return true;
  }
  batter_ = nullptr;
  move_ = Move::Travel;
  pursuit.path.clear();
  return false;
}

void Steering::checkProgress(engine::GameObject& animal, engine::GameObject& target, bool strike, engine::Vec3 next,
                             Pursuit& pursuit) {
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 there = target.transform().position();
  // Progress is getting nearer the target: an animal bouncing off something moves, yet gains nothing.
  float left = flatDistance(here, there);
  if (left < pursuit.bestDistance - 1.0f) {
    pursuit.bestDistance = left;
    pursuit.stuckFrames = 0;
    pursuit.frames = 0;  // patience runs out only without progress
  } else {
    pursuit.stuckFrames += kProgressFrames;
  }
  if (pursuit.stuckFrames < 2 * kProgressFrames) return;
  bool canBatter = !level::challengeMode(world_) || energyLeft() >= kBatterEnergy - 1e-4f;
  engine::GameObject* wall = seen_.buildingInTheWay(animal);
  if (wall && canBatter) {
    batter_ = wall;
    move_ = Move::Batter;
    moveFrames_ = kBatterFrames;
    pursuit.stuckFrames = 0;
    pursuit.bestDistance = std::numeric_limits<float>::max();
    return;
  }
  if (wall && goals_.errand() != Errand::Feeding) {
    // Too little energy to bring down the building in the way: it eats first and comes back.
    goals_.startFeeding();
    pursuit.stuckFrames = 0;
    pursuit.bestDistance = std::numeric_limits<float>::max();
    return;
  }
  // Wedged against something the navmesh leaves out (a fallen pole, a car): step aside, the
  // other way each time, and every other time jump over what holds it (a pile of bricks, a
  // fallen fence); a target that keeps wedging it is left for another.
  engine::Vec3 ahead = flat(next - here).normalized();
  float side = ++pursuit.wedges % 2 ? 1.0f : -1.0f;
  if (pursuit.wedges % 2 == 0) {
    move_ = Move::Leap;
    detour_ = ahead;
    moveFrames_ = kLeapFrames;
    world_.input().setButton("Jump", true, kSource);
    jumpHeld_ = true;
  } else {
    move_ = Move::Sidestep;
    detour_ = engine::Vec3{-ahead.z * side, 0, ahead.x * side} - ahead * 0.3f;
    moveFrames_ = 40 + 20 * std::min(pursuit.wedges, 4);
  }
  pursuit.stuckFrames = 0;
  pursuit.bestDistance = std::numeric_limits<float>::max();
  pursuit.path.clear();
  if (reporter_.tracing()) reporter_.traceWedge(animal, pursuit.wedges);
  // A long, thin body (a snake) tries a walker's way; a broad one would meet gaps there.
  if (pursuit.wedges >= 3 && clearance(animal) < kWideNavBody) pursuit.way = Way::Walker;
  if (strike && flatDistance(here, there) < 15) {
    // Wedged near a mission target: it is struck from another side.
    badSpots_.push_back(approach_.spot);
    approach_.target = nullptr;
  }
  if (pursuit.wedges >= 6) {
    goals_.giveUp(&target);
    pursuit.target = nullptr;
    pursuit.wedges = 0;
  }
}

engine::Vec3 Steering::avoidGuards(engine::GameObject& animal, engine::Vec3 want, bool& changed) const {
  changed = false;
  engine::Vec3 here = animal.transform().position();
  std::vector<Guard> near = seen_.guards();
  std::erase_if(near, [&](const Guard& g) { return flatDistance(g.at, here) > kGuardNear; });
  if (near.empty()) return want;
  Body body = bodyOf(animal);
  float speed = 8;
  if (auto* controller = animal.getComponent<DinoController>(); controller && controller->MaxSpeed > 0)
    speed = controller->MaxSpeed;
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  want = flat(want).normalized();
  // A long body turns slowly out of a defender's way, sweeping its ends round: it looks further ahead.
  float lookAhead = body.front - body.back >= kLongBody ? kLongLookAhead : kGuardLookAhead;
  // The least gap between the body and a defender's reach over the moments ahead, moving `way`
  // (or standing still). The animal turns on the spot before it moves, so the body is tried
  // lying as it lies now, halfway round and along the new way.
  auto gap = [&](engine::Vec3 way) {
    std::vector<engine::Vec3> headings{heading};
    if (way.length() > 0.5f) {
      headings.push_back(way);
      // A turn overshoots by up to a third before it settles.
      float across = heading.x * way.z - heading.z * way.x, along = dot(heading, way);
      float past = std::atan2(across, along) * 0.4f;
      headings.push_back({way.x * std::cos(past) - way.z * std::sin(past), 0, way.x * std::sin(past) + way.z * std::cos(past)});
      engine::Vec3 half = heading + way;
      if (half.length() > 0.2f) headings.push_back(half.normalized());
      else headings.insert(headings.end(), {engine::Vec3{-heading.z, 0, heading.x}, engine::Vec3{heading.z, 0, -heading.x}});
    }
    float least = std::numeric_limits<float>::max();
    for (float t = 0; t <= lookAhead + 1e-3f; t += 0.25f) {
      engine::Vec3 at = here + way * (speed * std::min(t, kMoveAhead));
      for (const Guard& g : near) {
        engine::Vec3 guard = guardAfter(g, t);
        for (engine::Vec3 h : headings) least = std::min(least, bodyGap(body, at, h, guard, g.reach));
      }
    }
    return least;
  };
  if (gap(want) > kGuardMargin) return want;
  changed = true;
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 forward = want.length() > 0.5f ? want : heading;
  engine::Vec3 chosen;           // standing still
  float chosenGap = gap(chosen);
  float chosenGain = chosenGap > kGuardMargin ? 0.05f : -1e9f;
  for (int k = -7; k <= 8; ++k) {
    if (k == 0 && want.length() > 0.5f) continue;  // tried above
    float angle = static_cast<float>(k) * 3.14159265f / 8;
    engine::Vec3 way{forward.x * std::cos(angle) - forward.z * std::sin(angle), 0,
                     forward.x * std::sin(angle) + forward.z * std::cos(angle)};
    // A way into a wall leads nowhere.
    if (nav && nav->hasNavMesh()) {
      engine::Vec3 ahead = here + way * 2.5f;
      auto on = nav->nearestPoint(ahead, 0.6f);
      if (!on || flatDistance(*on, ahead) > 0.6f) continue;
    }
    float g = gap(way);
    float gain = g > kGuardMargin ? dot(way, want) : -1e9f;
    if (gain > chosenGain || (gain == chosenGain && g > chosenGap)) chosen = way, chosenGap = g, chosenGain = gain;
  }
  return chosen;
}

void Steering::setStick(engine::Vec3 direction, bool sprint) {
  engine::Input& input = world_.input();
  engine::GameObject* cam = world_.findWithTag("MainCamera");
  direction = flat(direction).normalized();
  float h = direction.x, v = direction.z;
  bool ahead = false;
  if (cam) {
    // The stick is read against the camera's view, as a player's thumb is.
    engine::Vec3 forward = flat(cam->transform().forward()).normalized();
    engine::Vec3 right = flat(cam->transform().right()).normalized();
    h = dot(direction, right);
    v = dot(direction, forward);
    ahead = v > 0.94f;
  }
  float most = std::max(std::abs(h), std::abs(v));
  if (most > 0) h /= most, v /= most;
  input.setAxis("Horizontal", h, kSource);
  input.setAxis("Vertical", v, kSource);
  // A sprint runs where the camera looks, so it is held only while that is the way to go.
  input.setButton("Sprint", sprint && ahead, kSource);
}

void Steering::release() {
  world_.input().releaseSource(kSource);
}

void Steering::strikeAt(engine::GameObject& animal, const engine::GameObject& struck, const Pursuit& pursuit) {
  engine::Vec3 to = flat(struck.transform().position() - animal.transform().position());
  // The animal leans in to strike, but not up onto what it strikes (a bus's roof lies in a
  // defender's reach).
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 here = animal.transform().position();
  auto ground = nav && nav->hasNavMesh() ? nav->nearestPoint(here, 4) : std::nullopt;
  bool climbing = ground && here.y > ground->y + 0.6f;
  setStick(climbing ? engine::Vec3{} : to, false);
  // The game's own test: a press with no more energy than a blow costs would do nothing.
  if (level::challengeMode(world_) && !(energyLeft() > DinoController::kAttackCost)) return;
  keys::Kind kind = kindFromKeys(world_.store());
  if (engine::GameObject* chosen = level::activeAnimal(kind))
    if (engine::GameObject* group = world_.find("Canvas/Controls/Attacks/" + chosen->name + "Attack"))
      if (pressButton(world_, findNamed(*group, "Attack"))) reporter_.traceStrike(struck, pursuit, approach_);
}

}  // namespace app::pilot
