#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "city/Attack_on_Pedestrians.h"
#include "city/Building.h"
#include "city/EnemyAI.h"
#include "city/missionSuccess.h"
#include "city/missionSuccess1.h"
#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/canvas_controls.h"
#include "platform/collider.h"
#include "platform/canvas_system.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics_world.h"
#include "platform/store.h"
#include "state/Globalscript.h"

namespace app {

namespace {

constexpr std::string_view kSource = "autopilot";  // the input source the autopilot writes as
constexpr int kPointer = 1001;                     // the finger it presses buttons with
constexpr float kAttackCost = 0.2f;                // an attack needs more energy than this
constexpr int kRepathFrames = 20;                  // a chased walker moves: the path is renewed this often
constexpr float kCornerReached = 1.2f;             // metres from a corner that count as there
constexpr float kStrikeReach = 3.5f;               // metres from the target's foot at which to strike
constexpr int kProgressFrames = 60;                // how often progress is checked
constexpr int kTargetPatience = 60 * 45;           // frames on one target before trying another
constexpr float kGuardReach = 4;                   // metres of a defender's reach, with a margin
constexpr int kBatterFrames = 60 * 8;             // frames spent battering a building in the way
constexpr int kForgetFrames = 60 * 60;             // frames before a target given up is tried again
constexpr float kWideBody = 2.8f;                  // metres of clearance from which an animal plans on the wide navmesh

float flatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
engine::Vec3 flat(engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}; }

bool shown(engine::World& world, std::string_view path) {
  engine::GameObject* o = world.find(path);
  return o && o->activeInHierarchy();
}

/// A descendant (or the object itself) by name.
engine::GameObject* findNamed(engine::GameObject& root, std::string_view name) {
  if (root.name == name) return &root;
  for (engine::GameObject* child : root.children())
    if (engine::GameObject* found = findNamed(*child, name)) return found;
  return nullptr;
}

bool isWithin(const engine::GameObject* hit, const engine::GameObject* control) {
  for (; hit; hit = hit->parent())
    if (hit == control) return true;
  return false;
}

keys::Kind kindFromKeys(engine::KeyValueStore& store) {
  for (keys::Kind kind : level::kKinds)
    if (store.getInt(keys::modeFlag(kind)) == 1) return kind;
  return keys::Kind::Dino;
}

/// Metres the animal's body reaches out from its middle: the radius of its capsule at its scale.
/// The navmesh keeps walkers half a metre off the walls; a grown animal is much wider.
float clearance(const engine::GameObject& animal) {
  float scale = animal.transform().localScale().x;
  float radius = 0.5f;
  if (auto* capsule = animal.getComponent<engine::CapsuleCollider>()) radius = capsule->radius();
  return std::clamp(radius * scale, 0.5f, 8.0f);
}

/// The navmesh the animal plans its way on: a grown animal's own, which keeps its whole body clear
/// of walls, posts and the gaps walkers take.
engine::NavBody bodyOf(const engine::GameObject& animal) {
  return clearance(animal) >= kWideBody ? engine::NavBody::Wide : engine::NavBody::Walker;
}

/// Where the animal's blows land: the middle of its head box, which a grown dinosaur carries
/// some twenty metres ahead of its middle. `half` is set to half the box's width, in metres.
engine::Vec3 headPoint(const engine::GameObject& animal, float& half) {
  half = 1;
  engine::GameObject* head = animal.find("Head");
  if (!head) return animal.transform().position();
  if (auto* box = head->getComponent<engine::BoxCollider>())
    half = 0.5f * box->size().x * std::fabs(head->transform().lossyScale().x);
  return head->transform().position();
}

/// Metres from `p` to the segment from `a` to `b`, along the ground.
float segmentDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  engine::Vec3 ab = flat(b - a), ap = flat(p - a);
  float square = dot(ab, ab);
  float along = square > 0 ? std::clamp(dot(ap, ab) / square, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * along).length();
}

/// The nearest a walk along `path` comes to any of `guards`, in metres.
float guardClearance(const std::vector<engine::Vec3>& path, const std::vector<engine::Vec3>& guards) {
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < path.size(); ++i)
    for (engine::Vec3 g : guards) nearest = std::min(nearest, segmentDistance(g, path[i], path[i + 1]));
  return nearest;
}

/// A way from `from` to `to` on the wide navmesh that keeps `keep` metres from every defender:
/// `path` when it already does, else one through a point beside the defender in the way (the
/// clearest found when none keeps the distance).
std::vector<engine::Vec3> aroundDefenders(const engine::Navigation& nav, engine::Vec3 from, engine::Vec3 to,
                                          std::vector<engine::Vec3> path, const std::vector<engine::Vec3>& guards,
                                          float keep) {
  float best = guardClearance(path, guards);
  if (path.empty() || best >= keep) return path;
  engine::Vec3 ahead = flat(to - from).normalized();
  engine::Vec3 side{-ahead.z, 0, ahead.x};
  for (engine::Vec3 g : guards) {
    if (guardClearance(path, {g}) >= keep) continue;
    for (float away : {keep + 10, -(keep + 10), keep + 22, -(keep + 22)}) {
      auto via = nav.nearestReachablePoint(from, g + side * away, 8, engine::NavBody::Wide);
      if (!via) continue;
      std::vector<engine::Vec3> first = nav.findPath(from, *via, engine::NavBody::Wide);
      std::vector<engine::Vec3> second = nav.findPath(*via, to, engine::NavBody::Wide);
      if (first.empty() || second.empty()) continue;
      first.insert(first.end(), second.begin() + 1, second.end());
      float clear = guardClearance(first, guards);
      if (clear <= best) continue;
      best = clear;
      path = std::move(first);
      if (best >= keep) return path;
    }
  }
  return path;
}

/// The side of `there` from which a body whose head reaches `reach` ahead of its middle strikes
/// it with its length furthest from the defenders: the side it comes from unless another keeps
/// clearer of them.
engine::Vec3 standDirection(engine::Vec3 here, engine::Vec3 there, float reach, const std::vector<engine::Vec3>& guards) {
  engine::Vec3 come = flat(here - there).normalized();
  auto clear = [&](engine::Vec3 dir) {
    float nearest = std::numeric_limits<float>::max();
    for (engine::Vec3 g : guards) nearest = std::min(nearest, segmentDistance(g, there, there + dir * (2 * reach)));
    return nearest;
  };
  engine::Vec3 best = come;
  float bestClear = clear(come);
  if (bestClear >= 2 * reach) return come;
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * engine::kPi / 4;
    engine::Vec3 dir{std::cos(a), 0, std::sin(a)};
    float c = clear(dir);
    if (c > bestClear + 2) best = dir, bestClear = c;
  }
  return best;
}

/// Moves each turning corner of a path away from what it turns round (which lies towards the
/// chord between its neighbours), so that a wide body clears the corner of a building.
void widenCorners(const engine::Navigation& nav, std::vector<engine::Vec3>& path, float by) {
  if (path.size() < 3) return;
  std::vector<engine::Vec3> widened = path;
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    engine::Vec3 back = flat(path[i - 1] - path[i]).normalized();
    engine::Vec3 ahead = flat(path[i + 1] - path[i]).normalized();
    engine::Vec3 inward = back + ahead;
    if (inward.length() < 1e-3f) continue;  // no turn
    // As far out as the walkable ground allows, down to the corner itself.
    for (float share : {1.0f, 0.6f, 0.3f}) {
      engine::Vec3 out = path[i] - inward.normalized() * (by * share);
      if (auto on = nav.nearestPoint(out, 0.3f); on && flatDistance(*on, out) < 0.2f) {
        widened[i] = out;
        break;
      }
    }
  }
  path = std::move(widened);
}

}  // namespace

DemoLevel demoLevelFromKeys(engine::KeyValueStore& store) {
  DemoLevel level;
  level.kind = kindFromKeys(store);
  level.city = store.getInt(keys::kEnv2) == 1 && store.getInt(keys::kEnv1) != 1 ? 2 : 1;
  level.challenge = store.getInt(keys::kFreeMode) != 1 || store.getInt(keys::kChallengeMode) == 1;
  int current = store.getInt(keys::currentLevel(level.kind));
  level.level = current >= 1 && current <= 10 ? current : 1;
  return level;
}

const char* demoKindName(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return "dinosaur";
    case keys::Kind::Gorilla: return "gorilla";
    case keys::Kind::Snake: return "snake";
  }
  return "";
}

void startDemoLevel(engine::World& world, const DemoLevel& level) {
  engine::KeyValueStore& store = world.store();
  for (keys::Kind kind : level::kKinds) store.setInt(keys::modeFlag(kind), kind == level.kind ? 1 : 0);
  store.setInt(keys::kEnv1, level.city == 1 ? 1 : 0);
  store.setInt(keys::kEnv2, level.city == 2 ? 1 : 0);
  store.setInt(keys::kChallengeMode, level.challenge ? 1 : 0);
  store.setInt(keys::kFreeMode, level.challenge ? 0 : 1);
  store.setInt(keys::currentLevel(level.kind), level.level);
  // The first animal of every kind is owned from the start.
  Dino_Selection_ZR::playerSelectionIndex = 0;
  Gorilla_Selection_ZR::playerSelectionIndex = 0;
  Snake_Selection_ZR::playerSelectionIndex = 0;
  world.loadScene(level.city == 2 ? 5 : 4);
}

Autopilot::Autopilot(engine::World& world, std::function<void(const std::string&)> report)
    : world_(world), report_(std::move(report)) {}

Autopilot::~Autopilot() { release(); }

bool Autopilot::pressButton(engine::GameObject* control) {
  if (!control || !control->activeInHierarchy()) return false;
  auto* button = control->getComponent<engine::Button>();
  if (button && !button->interactable) return false;
  auto* canvas = world_.system<engine::CanvasSystem>();
  if (!canvas) return false;
  for (const engine::CanvasElement& e : canvas->layout()) {
    if (e.object != control) continue;
    engine::Vec2 centre = e.toScreen.apply(e.rect.center());
    // A finger lands where the button shows; whatever covers it takes the touch instead.
    if (!isWithin(canvas->targetAt(centre), control)) return false;
    canvas->pointerDown(centre, kPointer);
    canvas->pointerUp(centre, kPointer);
    return true;
  }
  return false;
}

bool Autopilot::handlePanels() {
  if (shown(world_, "Panels/CompletePanel")) {
    outcome_ = Outcome::Completed;
    return true;
  }
  if (shown(world_, "Panels/FailedPanel")) {
    outcome_ = Outcome::Failed;
    return true;
  }
  // A full-screen sample advertisement is closed by its close button, as a player closes it.
  if (shown(world_, "SampleAd/Backdrop/Close")) {
    pressButton(world_.find("SampleAd/Backdrop/Close"));
    return true;
  }
  if (shown(world_, "Panels/PlayButton")) {
    pressButton(world_.find("Panels/PlayButton"));
    return true;
  }
  if (shown(world_, "Panels/StatementPanel")) {
    pressButton(world_.find("Panels/StatementPanel/Box/Start"));
    return true;
  }
  if (shown(world_, "Panels/PausePanel")) {
    if (engine::GameObject* panel = world_.find("Panels/PausePanel")) pressButton(findNamed(*panel, "Resume"));
    return true;
  }
  // Any other panel in front of play (the rating question, an advertisement) is closed as a
  // player closes it: by its close, later or continue button.
  engine::GameObject* panels = world_.find("Panels");
  if (!panels) return false;
  for (engine::GameObject* panel : panels->children()) {
    if (!panel->activeInHierarchy()) continue;
    for (std::string_view name : {"Close", "Later", "Continue", "Skip"})
      if (engine::GameObject* close = findNamed(*panel, name); close && close->activeInHierarchy()) {
        pressButton(close);
        return true;
      }
  }
  return false;
}

void Autopilot::reportEvents() {
  char line[160];
  double at = world_.time().time();
  int meals = Globalscript::animalsCount + Globalscript::pedestriansCount;
  if (meals > meals_) {
    std::string victim;
    if (auto* eater = world_.findObjectOfType<Attack_on_Pedestrians>()) victim = eater->checkName;
    std::snprintf(line, sizeof line, "meal: %s (%d animals, %d people) at %.1f s", victim.c_str(),
                  Globalscript::animalsCount, Globalscript::pedestriansCount, at);
    report_(line);
  }
  meals_ = meals;
  if (Globalscript::busesCount > buses_) {
    std::snprintf(line, sizeof line, "bus: %d of %d destroyed at %.1f s", Globalscript::busesCount,
                  Globalscript::totalTarget, at);
    report_(line);
  }
  buses_ = Globalscript::busesCount;
  if (Globalscript::buildingsCount > buildings_) {
    std::snprintf(line, sizeof line, "building: %d of %d destroyed at %.1f s", Globalscript::buildingsCount,
                  Globalscript::totalTarget1, at);
    report_(line);
  }
  buildings_ = Globalscript::buildingsCount;
}

Autopilot::Need Autopilot::currentNeed() const {
  engine::World& w = world_;
  keys::Kind kind = kindFromKeys(w.store());
  if (!level::challengeMode(w)) return Need::Building;
  int lvl = level::currentLevel(w, kind);
  int animals = Globalscript::animalsCount, people = Globalscript::pedestriansCount;
  if (lvl == 1) return animals < Globalscript::totalTarget ? Need::Animal : Need::Nothing;
  if (lvl == 2) return people < Globalscript::totalTarget1 ? Need::Person : Need::Nothing;
  if (lvl == 3) {
    bool a = animals < Globalscript::totalTarget, p = people < Globalscript::totalTarget1;
    return a && p ? Need::AnyMeal : a ? Need::Animal : p ? Need::Person : Need::Nothing;
  }
  bool buses = Globalscript::busesCount < Globalscript::totalTarget;
  bool buildings = Globalscript::buildingsCount < Globalscript::totalTarget1;
  if (!buses && !buildings) return Need::Nothing;
  // Every blow costs energy, and only a meal brings it back.
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  if (engine::Image* bar = hud ? hud->HealthBar.get() : nullptr; bar && bar->fillAmount() <= kAttackCost + 1e-4f)
    return Need::AnyMeal;
  return buses ? Need::Bus : Need::Building;
}

engine::GameObject* Autopilot::chooseTarget(Need need, engine::GameObject& animal) {
  std::vector<engine::GameObject*> candidates;
  if (need == Need::Bus || need == Need::Building) {
    world_.forEachObject([&](engine::GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (need == Need::Bus)
        if (auto* bus = o.getComponent<missionSuccess>(); bus && bus->enabled() && bus->AttackingHit < 5)
          candidates.push_back(&o);
      if (need == Need::Building)
        if (auto* b = o.getComponent<missionSuccess1>(); b && b->enabled() && b->AttackingHit < 5)
          candidates.push_back(&o);
    });
  } else {
    // The animal's own lists tell a herd animal's name from a walker's.
    std::set<std::string> animals, people;
    if (auto* eater = animal.getComponent<Attack_on_Pedestrians>()) {
      for (auto& e : eater->animals)
        if (e) animals.insert(e->name);
      for (auto& e : eater->Dinos)
        if (e) animals.insert(e->name);
      for (auto& e : eater->Pedestrians)
        if (e) people.insert(e->name);
    }
    for (std::string_view tag : {"Male", "Female"})
      for (engine::GameObject* o : world_.findAllWithTag(tag)) {
        bool isAnimal = animals.count(o->name) > 0, isPerson = people.count(o->name) > 0;
        if ((need == Need::Animal && isAnimal) || (need == Need::Person && isPerson) ||
            (need == Need::AnyMeal && (isAnimal || isPerson)))
          candidates.push_back(o);
      }
  }
  engine::Vec3 here = animal.transform().position();
  // Whatever stands in a defender's reach is left alone: a catch loses the level.
  std::vector<engine::Vec3> guards = defenders();
  std::erase_if(candidates, [&](engine::GameObject* o) {
    for (engine::Vec3 g : guards)
      if (flatDistance(g, o->transform().position()) < kGuardReach + clearance(animal)) return true;
    return false;
  });
  if (bodyOf(animal) == engine::NavBody::Wide) {
    // A grown animal's head strikes far from its middle and sweeps wide as it turns: targets
    // that near a defender are left while others remain.
    float half = 1;
    headPoint(animal, half);
    auto nearGuard = [&](engine::GameObject* o) {
      for (engine::Vec3 g : guards)
        if (flatDistance(g, o->transform().position()) < kGuardReach + clearance(animal) + half) return true;
      return false;
    };
    if (!std::all_of(candidates.begin(), candidates.end(), nearGuard)) std::erase_if(candidates, nearGuard);
  }
  if (std::all_of(candidates.begin(), candidates.end(), [&](engine::GameObject* o) { return givenUp_.count(o) > 0; }))
    givenUp_.clear();  // every one was given up: try them all again
  std::erase_if(candidates, [&](engine::GameObject* o) { return givenUp_.count(o) > 0; });
  std::sort(candidates.begin(), candidates.end(), [&](engine::GameObject* a, engine::GameObject* b) {
    return flatDistance(a->transform().position(), here) < flatDistance(b->transform().position(), here);
  });
  auto* nav = world_.system<engine::Navigation>();
  // The nearest few that the navmesh joins to the animal; else the nearest of all.
  for (size_t i = 0; i < candidates.size() && i < 6; ++i) {
    if (!nav || !nav->hasNavMesh()) return candidates[i];
    engine::Vec3 at = candidates[i]->transform().position();
    if (bodyOf(animal) == engine::NavBody::Wide) {
      if (nav->nearestReachablePoint(here, at, 12, engine::NavBody::Wide)) return candidates[i];
      continue;
    }
    auto foot = nav->nearestPoint(at, 12);
    if (foot && nav->pathExists(here, *foot)) return candidates[i];
  }
  return candidates.empty() ? nullptr : candidates.front();
}

std::vector<engine::Vec3> Autopilot::defenders() const {
  std::vector<engine::Vec3> at;
  world_.forEachObject([&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* guard = o.getComponent<EnemyAI>(); guard && guard->enabled()) at.push_back(o.transform().position());
  });
  return at;
}

void Autopilot::setStick(engine::Vec3 direction, bool sprint) {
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

void Autopilot::release() { world_.input().releaseSource(kSource); }

engine::GameObject* Autopilot::buildingInTheWay(engine::GameObject& animal) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  if (!physics) return nullptr;
  engine::Vec3 here = animal.transform().position();
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (engine::Collider* c : physics->overlapSphere(here + engine::Vec3{0, 1, 0}, clearance(animal) + 2.5f)) {
    engine::GameObject& o = c->gameObject();
    auto* building = o.getComponent<Building>();
    if (!building || !building->enabled() || building->AttackingHit >= 3) continue;
    float d = flatDistance(o.transform().position(), here);
    if (d < best) best = d, nearest = &o;
  }
  return nearest;
}

void Autopilot::strikeAt(engine::GameObject& animal, engine::Vec3 at) {
  setStick(at - animal.transform().position(), false);
  keys::Kind kind = kindFromKeys(world_.store());
  if (engine::GameObject* chosen = level::activeAnimal(kind))
    if (engine::GameObject* group = world_.find("Canvas/Controls/Attacks/" + chosen->name + "Attack"))
      pressButton(findNamed(*group, "Attack"));
}

void Autopilot::steer(engine::GameObject& animal, engine::GameObject& target, bool strike) {
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 there = target.transform().position();
  engine::Vec3 foot = there;
  // Where the animal's body can stand: on its own navmesh when that comes near enough, else
  // where a walker stands.
  engine::NavBody body = bodyOf(animal);
  if (nav && nav->hasNavMesh()) {
    auto p = body == engine::NavBody::Wide ? nav->nearestReachablePoint(here, there, strike ? 12.0f : 3.0f, body)
                                           : nav->nearestPoint(there, strike ? 12.0f : 3.0f);
    if (!p && body != engine::NavBody::Walker) {
      body = engine::NavBody::Walker;
      p = nav->nearestPoint(there, strike ? 12.0f : 3.0f);
    }
    if (p) foot = *p;
  }

  // (Checked on the animal's size, not on where it stands: a grown animal may stand where its
  // navmesh does not reach, such as on top of a raised square.)
  if (strike && bodyOf(animal) == engine::NavBody::Wide) {
    // A grown animal strikes from afar: it stands a head's reach short of the target, on the
    // side it comes from, turns to it and strikes once its head is over it.
    float half = 1;
    engine::Vec3 head = headPoint(animal, half);
    float reach = flatDistance(head, here);
    float left = flatDistance(here, there);
    if (flatDistance(head, there) < half + kStrikeReach) {
      strikeAt(animal, there);
      stuckFrames_ = 0;
      return;
    }
    if (left < reach + half && left > reach - half) {
      setStick(there - here, false);  // a head's reach away: turn and lean in
      return;
    }
    engine::Vec3 stand = there + standDirection(here, there, reach, defenders()) * reach;
    if (auto p = nav ? nav->nearestReachablePoint(here, stand, 8, engine::NavBody::Wide) : std::nullopt) {
      foot = *p;
      body = engine::NavBody::Wide;
    }
  }

  if (strike && flatDistance(here, foot) < kStrikeReach) {
    // At the target's foot: face it, lean in and strike whenever the button takes a press.
    strikeAt(animal, there);
    stuckFrames_ = 0;
    return;
  }

  // A building the animal is wedged against comes down after a few blows, as a player would
  // clear the way.
  if (engine::GameObject* wall = batter_.get()) {
    auto* building = wall->getComponent<Building>();
    if (wall->activeInHierarchy() && building && building->AttackingHit < 3 && --batterFrames_ > 0) {
      strikeAt(animal, wall->transform().position());
      return;
    }
    batter_ = nullptr;
    path_.clear();
  }

  if (--pathAge_ <= 0 || path_.empty()) {
    path_ = nav && nav->hasNavMesh() ? nav->findPath(here, foot, body) : std::vector<engine::Vec3>{};
    // A grown animal's long body sweeps wide of its way: the way itself keeps clear of defenders.
    if (nav && body == engine::NavBody::Wide && nav->hasNavMesh(body))
      path_ = aroundDefenders(*nav, here, foot, std::move(path_), defenders(), kGuardReach + clearance(animal) + 7);
    // A walker's way is widened at its corners; the wide navmesh already keeps the body clear.
    if (nav && (body == engine::NavBody::Walker || !nav->hasNavMesh(body))) widenCorners(*nav, path_, clearance(animal));
    pathAge_ = kRepathFrames;
  }
  while (path_.size() > 1 && flatDistance(path_.front(), here) < kCornerReached) path_.erase(path_.begin());
  engine::Vec3 next = path_.empty() ? there : path_.front();
  if (path_.size() == 1 && !strike) next = there;  // the last stretch runs at the walker itself

  if (detourFrames_ > 0) {
    --detourFrames_;
    setStick(detour_, false);
    return;
  }
  if (world_.time().frameCount() % kProgressFrames == 0) {
    // Progress is getting nearer the target: an animal bouncing off something moves, yet gains nothing.
    float left = flatDistance(here, there);
    if (left < bestDistance_ - 1.0f) {
      bestDistance_ = left;
      stuckFrames_ = 0;
    } else {
      stuckFrames_ += kProgressFrames;
    }
    if (stuckFrames_ >= 2 * kProgressFrames && !batter_ && (batter_ = buildingInTheWay(animal))) {
      batterFrames_ = kBatterFrames;
      stuckFrames_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
    } else if (stuckFrames_ >= 2 * kProgressFrames) {
      // Wedged against something the navmesh leaves out (a fallen pole, a car): step aside,
      // the other way each time; a target that keeps wedging it is left for another.
      engine::Vec3 way = flat(next - here).normalized();
      float side = ++wedges_ % 2 ? 1.0f : -1.0f;
      detour_ = engine::Vec3{-way.z * side, 0, way.x * side} - way * 0.3f;
      detourFrames_ = 40 + 20 * std::min(wedges_, 4);
      stuckFrames_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
      path_.clear();
      if (wedges_ >= 6) {
        givenUp_.insert(&target);
        target_ = nullptr;
        wedges_ = 0;
      }
    }
  }
  float far = flatDistance(here, there);
  engine::Vec3 way = flat(next - here).normalized();
  // Defenders push the way aside while they are near.
  float keep = kGuardReach + clearance(animal) + 3;
  // A grown animal's body reaches from its tail to its head, far ahead of and behind its middle.
  float half = 1, length = 0;
  if (body == engine::NavBody::Wide) length = flatDistance(headPoint(animal, half), here);
  engine::Vec3 along = flat(animal.transform().forward()).normalized();
  for (engine::Vec3 g : defenders()) {
    engine::Vec3 nearest = here + along * std::clamp(dot(flat(g - here), along), -length, length);
    float d = flatDistance(g, nearest);
    if (d < keep) way = way + flat(nearest - g).normalized() * (2 * (keep - d) / keep);
  }
  setStick(way, far > 10);
}

std::string Autopilot::describe() const {
  char line[256];
  engine::GameObject* animal = level::activeAnimal(kindFromKeys(world_.store()));
  engine::GameObject* target = target_.get();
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
                wedges_);
  return line;
}

Autopilot::Outcome Autopilot::step() {
  if (outcome_ != Outcome::Playing) return outcome_;
  reportEvents();
  if (handlePanels()) {
    release();
    if (outcome_ == Outcome::Completed) report_("complete: the level is won");
    if (outcome_ == Outcome::Failed) report_("failed: the level is lost");
    return outcome_;
  }
  if (!world_.find("Panels")) return outcome_;  // the level is still loading

  keys::Kind kind = kindFromKeys(world_.store());
  engine::GameObject* animal = level::activeAnimal(kind);
  Need need = currentNeed();
  if (!animal || !animal->activeInHierarchy() || need == Need::Nothing) {
    release();
    return outcome_;
  }
  if (++givenUpFrames_ > kForgetFrames) {
    givenUp_.clear();
    givenUpFrames_ = 0;
  }
  engine::GameObject* target = target_.get();
  bool wrongKind = target && (need == Need::Bus ? !target->getComponent<missionSuccess>()
                              : need == Need::Building ? !target->getComponent<missionSuccess1>()
                                                        : target->getComponent<missionSuccess>() ||
                                                              target->getComponent<missionSuccess1>());
  bool spent = target && !target->activeInHierarchy();
  if (auto* bus = target ? target->getComponent<missionSuccess>() : nullptr) spent = spent || bus->AttackingHit >= 5;
  if (auto* b = target ? target->getComponent<missionSuccess1>() : nullptr) spent = spent || b->AttackingHit >= 5;
  bool meal = need == Need::Animal || need == Need::Person || need == Need::AnyMeal;
  // A walker that has been eaten (or any walker, once a nearer one is worth it) is dropped.
  if (!target || wrongKind || spent || ++targetFrames_ > kTargetPatience ||
      (meal && world_.time().frameCount() % 30 == 0)) {
    if (target && targetFrames_ > kTargetPatience) givenUp_.insert(target);
    engine::GameObject* chosen = chooseTarget(need, *animal);
    if (chosen != target) {
      target_ = chosen;
      targetFrames_ = 0;
      wedges_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
      path_.clear();
    }
    target = chosen;
  }
  if (!target) {
    release();
    return outcome_;
  }
  steer(*animal, *target, !meal);
  return outcome_;
}

}  // namespace app
