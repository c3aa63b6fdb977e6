#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "animal/DinoController.h"
#include "city/Attack_on_Pedestrians.h"
#include "city/Building.h"
#include "city/EnemyAI.h"
#include "city/building_collapse.h"
#include "city/missionSuccess.h"
#include "city/missionSuccess1.h"
#include "content/animal_catalogue.h"
#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/Level_Selection_Gorrila_ZR.h"
#include "menus/Level_Selection_Snake_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/physics/collider.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/input.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"
#include "state/Globalscript.h"

namespace app {

namespace {

constexpr std::string_view kSource = "autopilot";  // the input source the autopilot writes as
constexpr int kPointer = 1001;                     // the finger it presses buttons with
constexpr float kAttackCost = 0.2f;                // an attack needs more energy than this
constexpr float kFedEnergy = 1.0f;                 // once out of energy, the animal eats until the bar is this full
// A building in the way is battered only with energy for the blows that fell it.
constexpr float kBatterEnergy = kAttackCost * city::kBuildingBlows;
constexpr int kRepathFrames = 20;                  // a chased walker moves: the path is renewed this often
constexpr float kCornerReached = 1.2f;             // metres from a corner that count as there
constexpr float kStrikeReach = 3.5f;               // metres from the target's foot at which to strike
constexpr float kWideNavBody = 2.0f;               // metres of clearance from which it plans on the wide navmesh
constexpr float kLongBody = 8.0f;                  // metres of length from which it plans on the wide navmesh
constexpr int kProgressFrames = 60;                // how often progress is checked
constexpr int kTargetPatience = 60 * 45;           // frames on one target before trying another
constexpr float kGuardMargin = 1.5f;               // metres kept between the body and a defender's reach
constexpr float kGuardPlanMargin = 2.5f;           // metres more that planned ways keep off a defender's round
constexpr float kGuardLookAhead = 1.5f;            // seconds of a defender's walk foreseen
constexpr float kLongLookAhead = 3.0f;             // seconds of it foreseen for a long body
constexpr float kMoveAhead = 0.4f;                 // seconds of the animal's own move foreseen
constexpr float kGuardNear = 45;                   // metres within which defenders are watched
constexpr int kBatterFrames = 60 * 8;             // frames spent battering a building in the way
constexpr int kForgetFrames = 60 * 60;             // frames before a target given up is tried again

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

/// The attack energy left, 0 to 1: the fill of the HUD's bar (full when the level has none).
float energyLeft() {
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  engine::Image* bar = hud ? hud->HealthBar.get() : nullptr;
  return bar ? bar->fillAmount() : 1.0f;
}

keys::Kind kindFromKeys(engine::KeyValueStore& store) {
  for (keys::Kind kind : level::kKinds)
    if (store.getInt(keys::modeFlag(kind)) == 1) return kind;
  return keys::Kind::Dino;
}

/// Metres the animal's body reaches out from its middle: the radius of its capsule at its scale.
/// The navmesh keeps walkers half a metre off the walls; a gorilla is much wider.
float clearance(const engine::GameObject& animal) {
  float scale = animal.transform().localScale().x;
  float radius = 0.5f;
  if (auto* capsule = animal.getComponent<engine::CapsuleCollider>()) radius = capsule->radius();
  return std::clamp(radius * scale, 0.5f, 8.0f);
}

float segmentDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  engine::Vec3 ab = flat(b - a), ap = flat(p - a);
  float length2 = dot(ab, ab);
  float t = length2 > 1e-6f ? std::clamp(dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).length();
}

/// Metres from `p` to the nearest stretch of a round (which closes on its first waypoint).
float roundDistance(engine::Vec3 p, const std::vector<engine::Vec3>& round) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < round.size(); ++i)
    best = std::min(best, segmentDistance(p, round[i], round[(i + 1) % round.size()]));
  return best;
}

/// The animal's body across the ground: a capsule lying along its heading, its axis running
/// from `back` to `front` metres ahead of the animal's position (a snake trails far behind it).
struct Body {
  float back = 0, front = 0;
  float radius = 0.5f;
};

Body bodyOf(const engine::GameObject& animal) {
  Body body;
  float scale = animal.transform().lossyScale().x;
  auto* capsule = animal.getComponent<engine::CapsuleCollider>();
  if (!capsule) {
    body.radius *= scale;
    return body;
  }
  float half = capsule->direction() == 2 ? std::max(0.0f, capsule->height() / 2 - capsule->radius()) : 0.0f;
  body.back = (capsule->center().z - half) * scale;
  body.front = (capsule->center().z + half) * scale;
  body.radius = capsule->radius() * scale;
  return body;
}

/// Metres between the body, at `at` heading `heading`, and the reach of a defender at `guard`.
float bodyGap(const Body& body, engine::Vec3 at, engine::Vec3 heading, engine::Vec3 guard, float reach) {
  return segmentDistance(guard, at + heading * body.back, at + heading * body.front) - body.radius - reach;
}

/// The navmesh the animal plans its way on: the wide one, which keeps a body clear of walls and
/// of the gaps walkers take, for a body too broad for them (a gorilla, a grown dinosaur) or too
/// long to turn in them (a snake's sixteen metres).
engine::NavBody planBody(const engine::GameObject& animal) {
  Body body = bodyOf(animal);
  bool wide = clearance(animal) >= kWideNavBody || body.front - body.back >= kLongBody;
  return wide ? engine::NavBody::Wide : engine::NavBody::Walker;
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
    // As far out as the walkable ground allows, down to the corner itself; the stretches to its
    // neighbours must stay on walkable ground too (not cut across a building).
    auto walkable = [&](engine::Vec3 p) {
      auto on = nav.nearestPoint(p, 0.3f);
      return on && flatDistance(*on, p) < 0.2f;
    };
    auto clearLine = [&](engine::Vec3 a, engine::Vec3 b) {
      float length = flatDistance(a, b);
      for (float d = 1; d < length; d += 1)
        if (!walkable(a + flat(b - a) * (d / length))) return false;
      return true;
    };
    for (float share : {1.0f, 0.6f, 0.3f}) {
      engine::Vec3 out = path[i] - inward.normalized() * (by * share);
      if (walkable(out) && clearLine(widened[i - 1], out) && clearLine(out, path[i + 1])) {
        widened[i] = out;
        break;
      }
    }
  }
  path = std::move(widened);
}

const LevelGrid::Kind& levelGridOf(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return Level_Selection_Dino_ZR::kGrid;
    case keys::Kind::Gorilla: return Level_Selection_Gorrila_ZR::kGrid;
    case keys::Kind::Snake: return Level_Selection_Snake_ZR::kGrid;
  }
  return Level_Selection_Dino_ZR::kGrid;
}

/// The priced animal screen of a kind; the dinosaur's screen keeps no price keys.
const menus::AnimalScreen::Kind* animalScreenOf(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Dino: return nullptr;
    case keys::Kind::Gorilla: return &Gorilla_Selection_ZR::kScreen;
    case keys::Kind::Snake: return &Snake_Selection_ZR::kScreen;
  }
  return nullptr;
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
  // What the way through the menus leaves in the save before the level: the gorilla's or the
  // snake's screen saves its prices on its first opening, and the level grid opens level 1 on
  // the kind's first visit (without it a won level 1 would unlock nothing) and records the start.
  if (const menus::AnimalScreen::Kind* screen = animalScreenOf(level.kind)) {
    std::vector<int> prices;
    for (const content::AnimalEntry& animal : content::animalsOf(level.kind)) prices.push_back(animal.price);
    menus::AnimalScreen::savePricesOnce(store, *screen, prices);
  }
  const LevelGrid::Kind& grid = levelGridOf(level.kind);
  LevelGrid::openFirstLevel(store, grid);
  store.setInt(keys::kChallengeMode, level.challenge ? 1 : 0);
  store.setInt(keys::kFreeMode, level.challenge ? 0 : 1);
  if (level.challenge) LevelGrid::recordStart(store, grid, level.level);
  else store.setInt(keys::currentLevel(level.kind), level.level);  // free play goes on from the current level
  // The first animal of every kind is owned from the start; another is played when asked for.
  Dino_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Dino ? level.animal : 0;
  Gorilla_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Gorilla ? level.animal : 0;
  Snake_Selection_ZR::playerSelectionIndex = level.kind == keys::Kind::Snake ? level.animal : 0;
  world.loadScene(level.city == 2 ? 5 : 4);
}

Autopilot::Autopilot(engine::World& world, std::function<void(const std::string&)> report, int idleFrames)
    : world_(world),
      report_(std::move(report)),
      trace_(std::getenv("STOMPTOWN_AUTOPILOT_TRACE") != nullptr),
      idleFrames_(idleFrames) {
  // STOMPTOWN_AUTOPILOT_TRACE=N, N > 1: a line every N frames instead of every second.
  if (long long every = trace_ ? std::atoll(std::getenv("STOMPTOWN_AUTOPILOT_TRACE")) : 0; every > 1) traceEvery_ = every;
}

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
                  Globalscript::animalsCount.ref(), Globalscript::pedestriansCount.ref(), at);
    report_(line);
  }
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
  if (!world_.find("Panels")) return;  // the level is still loading
  indexLevel();
  for (const engine::Ref<engine::GameObject>& defender : defenders_) {
    engine::GameObject* found = defender.get();
    if (!found) continue;
    engine::GameObject& o = *found;
    auto* guard = o.getComponent<EnemyAI>();
    auto* mover = o.getComponent<engine::WaypointMover>();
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

void Autopilot::indexLevel() const {
  if (indexed_) return;
  indexed_ = true;
  world_.forEachObject([&](engine::GameObject& o) {
    if (o.getComponent<EnemyAI>()) defenders_.push_back(&o);
    if (o.getComponent<missionSuccess>()) busTargets_.push_back(&o);
    if (o.getComponent<missionSuccess1>()) buildingTargets_.push_back(&o);
  });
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
  if (feeding_) return Need::AnyMeal;
  return buses ? Need::Bus : Need::Building;
}

engine::GameObject* Autopilot::chooseTarget(Need need, engine::GameObject& animal) {
  std::vector<engine::GameObject*> candidates;
  if (need == Need::Bus || need == Need::Building) {
    indexLevel();
    for (const engine::Ref<engine::GameObject>& entry : need == Need::Bus ? busTargets_ : buildingTargets_) {
      engine::GameObject* o = entry.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (need == Need::Bus)
        if (auto* bus = o->getComponent<missionSuccess>(); bus && bus->enabled() && bus->AttackingHit < city::kTargetBlows)
          candidates.push_back(o);
      if (need == Need::Building)
        if (auto* b = o->getComponent<missionSuccess1>(); b && b->enabled() && b->AttackingHit < city::kTargetBlows)
          candidates.push_back(o);
    }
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
  // A walker on a defender's round is left alone while there are others: a catch loses the
  // level. Mission targets there are struck all the same, when the defender is away.
  if (need != Need::Bus && need != Need::Building) {
    std::vector<Guard> all = guards();
    // A long body eating there would swing its tail round into the round as it turns.
    Body body = bodyOf(animal);
    float zone = guardZone(animal) + 3 + std::max(0.0f, -body.back - std::max(0.0f, body.front));
    std::vector<engine::GameObject*> clear = candidates;
    std::erase_if(clear, [&](engine::GameObject* o) {
      for (const Guard& g : all)
        if (roundDistance(o->transform().position(), g.round) < zone) return true;
      return false;
    });
    if (!clear.empty()) candidates = std::move(clear);  // else the meal is taken when the defender is away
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
    auto foot = nav->nearestPoint(candidates[i]->transform().position(), 12);
    if (foot && nav->pathExists(here, *foot)) return candidates[i];
  }
  return candidates.empty() ? nullptr : candidates.front();
}

const std::vector<Autopilot::Guard>& Autopilot::guards() const {
  auto frame = static_cast<long long>(world_.time().frameCount());
  if (frame == guardsFrame_) return guards_;
  guardsFrame_ = frame;
  std::vector<Guard>& all = guards_;
  all.clear();
  indexLevel();
  for (const engine::Ref<engine::GameObject>& defender : defenders_) {
    engine::GameObject* found = defender.get();
    if (!found || !found->activeInHierarchy()) continue;
    engine::GameObject& o = *found;
    auto* ai = o.getComponent<EnemyAI>();
    if (!ai || !ai->enabled()) continue;
    Guard g;
    g.at = o.transform().position();
    engine::Vec3 scale = o.transform().lossyScale();
    float most = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    for (auto* sphere : o.getComponents<engine::SphereCollider>())
      if (sphere->isTrigger()) g.reach = std::max(g.reach, sphere->radius() * most);
    if (g.reach == 0) g.reach = 3;
    if (auto* mover = o.getComponent<engine::WaypointMover>()) {
      if (engine::GameObject* path = mover->path.get())
        for (engine::GameObject* point : path->children()) g.round.push_back(point->transform().position());
      g.next = g.round.empty() ? 0 : mover->current() % static_cast<int>(g.round.size());
      g.speed = mover->isStopped() ? 0 : mover->speed;
    }
    if (g.round.empty()) g.round.push_back(g.at);
    all.push_back(std::move(g));
  }
  return guards_;
}

namespace {

/// Where a defender will be `seconds` from now, walking its round as the path mover does.
engine::Vec3 guardAfter(const Autopilot::Guard& g, float seconds) {
  engine::Vec3 at = g.at;
  int next = g.next;
  float left = g.speed * seconds;
  for (int i = 0; i < 8 && left > 0; ++i) {
    engine::Vec3 to = g.round[next];
    float d = flatDistance(at, to);
    if (d >= left) return at + flat(to - at).normalized() * left;
    at = to;
    left -= d;
    next = (next + 1) % static_cast<int>(g.round.size());
  }
  return at;
}

}  // namespace

float Autopilot::guardZone(engine::GameObject& animal) const {
  Body body = bodyOf(animal);
  float reach = 3;
  for (const Guard& g : guards()) reach = std::max(reach, g.reach);
  return reach + body.radius + std::max(0.0f, body.front) + kGuardPlanMargin;
}

std::vector<engine::Vec3> Autopilot::planPath(engine::GameObject& animal, engine::Vec3 foot) const {
  auto* nav = world_.system<engine::Navigation>();
  if (!nav || !nav->hasNavMesh()) return {};
  engine::Vec3 here = animal.transform().position();
  // A broad or long animal walks the wide navmesh where that joins it to the place; else a
  // walker's way (also once the wide one has wedged it: it counts the raised squares' ledges as
  // steps a snake cannot take).
  engine::NavBody body = narrowPlan_ ? engine::NavBody::Walker : planBody(animal);
  std::vector<engine::Vec3> direct = nav->findPath(here, foot, body);
  engine::Vec3 end = foot;  // where the navmesh's ways end; `foot` is then straight on from there
  if (direct.empty() && body == engine::NavBody::Wide && clearance(animal) >= kWideNavBody)
    // The place lies off the wide navmesh (beside a bus at the kerb): a broad body takes the
    // wide way to the nearest place it reaches near there, then goes straight on; a walker's
    // way could lead it into a gap between two buildings.
    if (auto near = nav->nearestReachablePoint(here, foot, 10, body)) {
      direct = nav->findPath(here, *near, body);
      if (!direct.empty()) direct.push_back(foot), end = *near;
    }
  if (direct.empty()) body = engine::NavBody::Walker, direct = nav->findPath(here, foot);
  const std::vector<Guard>& all = guards();
  if (all.empty() || direct.size() < 2) return direct;
  float zone = guardZone(animal);
  auto depthOf = [&](engine::Vec3 p) {
    float least = std::numeric_limits<float>::max();
    for (const Guard& g : all) least = std::min(least, roundDistance(p, g.round));
    return least;
  };
  auto inside = [&](engine::Vec3 p) { return depthOf(p) < zone; };
  // The stretches inside a round at the start (the animal stands there) and at the end (the
  // target does) cannot be helped, and count for nothing, as long as they go no nearer the
  // round than the animal or the target stands.
  float startDepth = depthOf(here), endDepth = depthOf(foot);
  bool startInside = startDepth < zone, endInside = endDepth < zone;
  auto cost = [&](const std::vector<engine::Vec3>& path) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += flatDistance(path[i - 1], path[i]);
    float walked = 0, penalty = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      float stretch = flatDistance(path[i - 1], path[i]);
      for (float d = 0; d < stretch; d += 1.0f) {
        engine::Vec3 p = path[i - 1] + flat(path[i] - path[i - 1]).normalized() * d;
        float from = walked + d;
        float depth = depthOf(p);
        bool excused = (startInside && from < 2 * zone && depth >= startDepth - 1) ||
                       (endInside && total - from < 2 * zone && depth >= endDepth - 1);
        if (!excused && depth < zone) penalty += 1000 + 100 * (zone - depth);  // the nearer the round, the worse
      }
      walked += stretch;
    }
    return total + penalty;
  };
  float best = cost(direct);
  if (best < 1000) return direct;
  std::vector<engine::Vec3> chosen = std::move(direct);
  // A way through a point on a ring round each defender's round, the cheapest one.
  for (const Guard& g : all) {
    if (roundDistance(here, g.round) > 200) continue;
    engine::Vec3 centre;
    for (engine::Vec3 p : g.round) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(g.round.size()));
    float spread = 0;
    for (engine::Vec3 p : g.round) spread = std::max(spread, flatDistance(p, centre));
    for (float ring : {spread + zone + 3, spread + zone + 15, spread + zone + 35})
      for (int k = 0; k < 12; ++k) {
        float angle = static_cast<float>(k) * 3.14159265f / 6;
        auto via = nav->nearestPoint(centre + engine::Vec3{std::cos(angle), 0, std::sin(angle)} * ring, 4, body);
        if (!via || inside(*via)) continue;
        std::vector<engine::Vec3> first = nav->findPath(here, *via, body);
        std::vector<engine::Vec3> second = nav->findPath(*via, end, body);
        if (first.empty() || second.empty()) continue;
        first.insert(first.end(), second.begin() + 1, second.end());
        if (flatDistance(end, foot) > 1e-3f) first.push_back(foot);
        if (float c = cost(first); c < best) {
          best = c;
          chosen = std::move(first);
        }
      }
  }
  return chosen;
}

engine::Vec3 Autopilot::strikeSpot(engine::GameObject& animal, engine::GameObject& target) const {
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 there = target.transform().position();
  if (!nav || !nav->hasNavMesh()) return there;
  engine::Vec3 foot = nav->nearestPoint(there, 12).value_or(there);
  std::vector<Guard> all = guards();
  float zone = guardZone(animal);
  auto depth = [&](engine::Vec3 p) {
    float most = 0;
    for (const Guard& g : all) most = std::max(most, zone - roundDistance(p, g.round));
    return most;
  };
  auto tried = [&](engine::Vec3 p) {
    for (engine::Vec3 bad : badSpots_)
      if (flatDistance(p, bad) < 3) return true;
    return false;
  };
  if (depth(foot) <= 0 && depth(there) <= 0 && !tried(foot)) return foot;
  // The walkable place nearest the target in each of sixteen directions, the one least inside a
  // round and, among those, the nearest to the animal.
  engine::Vec3 here = animal.transform().position();
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k < 16; ++k) {
    float angle = static_cast<float>(k) * 3.14159265f / 8;
    engine::Vec3 way{std::cos(angle), 0, std::sin(angle)};
    for (float out = 1; out <= 14; out += 1) {
      engine::Vec3 probe = there + way * out;
      auto on = nav->nearestPoint(probe, 0.5f);
      if (!on || flatDistance(*on, probe) > 0.3f) continue;
      float score = depth(*on) * 100 + flatDistance(*on, here) * 0.1f + out + (tried(*on) ? 1000.0f : 0.0f);
      if (score < best) best = score, foot = *on;
      break;
    }
  }
  return foot;
}

std::optional<engine::Vec3> Autopilot::stagingPoint(engine::GameObject& animal, engine::Vec3 spot) const {
  auto* nav = world_.system<engine::Navigation>();
  if (!nav || !nav->hasNavMesh()) return std::nullopt;
  float zone = guardZone(animal);
  const Guard* deepest = nullptr;
  float least = zone;
  for (const Guard& g : guards())
    if (float d = roundDistance(spot, g.round); d < least) least = d, deepest = &g;
  if (!deepest) return std::nullopt;
  // The nearest point of that round, and straight out from it through the spot.
  engine::Vec3 nearest = deepest->round.front();
  for (size_t i = 0; i < deepest->round.size(); ++i) {
    engine::Vec3 a = deepest->round[i], b = deepest->round[(i + 1) % deepest->round.size()];
    engine::Vec3 ab = flat(b - a);
    float length2 = dot(ab, ab);
    float t = length2 > 1e-6f ? std::clamp(dot(flat(spot - a), ab) / length2, 0.0f, 1.0f) : 0.0f;
    engine::Vec3 p = a + ab * t;
    if (flatDistance(p, spot) <= least + 1e-3f) nearest = p;
  }
  engine::Vec3 out = flat(spot - nearest).normalized();
  if (out.length() < 0.5f) return std::nullopt;
  for (float share : {1.0f, 0.7f, 0.4f}) {
    engine::Vec3 at = spot + out * ((zone - least + 1.5f) * share);
    auto on = nav->nearestPoint(at, 2);
    if (!on || flatDistance(*on, at) > 1.5f) continue;
    // Only a place with a short way in will do (not one behind a wall).
    std::vector<engine::Vec3> in = nav->findPath(*on, spot);
    float length = 0;
    for (size_t i = 1; i < in.size(); ++i) length += flatDistance(in[i - 1], in[i]);
    if (in.size() >= 2 && length < flatDistance(*on, spot) * 1.3f + 2) return *on;
  }
  return std::nullopt;
}

engine::Vec3 Autopilot::avoidGuards(engine::GameObject& animal, engine::Vec3 want, bool& changed) const {
  changed = false;
  engine::Vec3 here = animal.transform().position();
  std::vector<Guard> near = guards();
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
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  // Round its middle, and on along its body to its front: a long body meets a corner with its head.
  float front = std::max(0.0f, bodyOf(animal).front), step = std::max(1.0f, clearance(animal));
  for (float along = 0; along <= front + step - 1e-3f; along += step)
    for (engine::Collider* c :
         physics->overlapSphere(here + heading * std::min(along, front) + engine::Vec3{0, 1, 0}, clearance(animal) + 2.5f)) {
      engine::GameObject& o = c->gameObject();
      auto* building = o.getComponent<Building>();
      if (!building || !building->enabled() || building->AttackingHit >= city::kBuildingBlows) continue;
      float d = flatDistance(o.transform().position(), here);
      if (d < best) best = d, nearest = &o;
    }
  return nearest;
}

bool Autopilot::blowLands(engine::GameObject& animal, engine::GameObject& target) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  engine::GameObject* head = animal.find("Head");
  auto* box = head ? head->getComponent<engine::BoxCollider>() : nullptr;
  if (!physics || !box) return false;
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  engine::Vec3 facing = flat(target.transform().position() - here).normalized();
  engine::Quat turn = facing.length() > 0.5f ? engine::Quat::fromToRotation(heading, facing) : engine::Quat::identity();
  engine::Vec3 scale = head->transform().lossyScale();
  engine::Vec3 half{std::fabs(box->size().x * scale.x) / 2, std::fabs(box->size().y * scale.y) / 2,
                    std::fabs(box->size().z * scale.z) / 2};
  engine::Vec3 centre = here + turn * (head->transform().transformPoint(box->center()) - here);
  for (engine::Collider* c : physics->overlapBox(centre, half, turn * head->transform().rotation()))
    if (isWithin(&c->gameObject(), &target)) return true;
  return false;
}

void Autopilot::strikeAt(engine::GameObject& animal, engine::Vec3 at) {
  engine::Vec3 to = flat(at - animal.transform().position());
  // The animal leans in to strike, but not up onto what it strikes (a bus's roof lies in a
  // defender's reach).
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 here = animal.transform().position();
  auto ground = nav && nav->hasNavMesh() ? nav->nearestPoint(here, 4) : std::nullopt;
  bool climbing = ground && here.y > ground->y + 0.6f;
  setStick(climbing ? engine::Vec3{} : to, false);
  if (level::challengeMode(world_) && !(energyLeft() > kAttackCost)) return;  // the press would do nothing
  keys::Kind kind = kindFromKeys(world_.store());
  if (engine::GameObject* chosen = level::activeAnimal(kind))
    if (engine::GameObject* group = world_.find("Canvas/Controls/Attacks/" + chosen->name + "Attack"))
      if (pressButton(findNamed(*group, "Attack")) && trace_)
        std::fprintf(stderr, "trace %.2f s: strike, energy %.2f, %s\n", world_.time().time(), energyLeft(),
                     describe().c_str());
}

void Autopilot::steer(engine::GameObject& animal, engine::GameObject& target, bool strike) {
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 there = target.transform().position();
  engine::Vec3 foot = there;
  if (strike) {
    if (spotFor_.get() != &target) {
      if (lastSpotTarget_ != &target) badSpots_.clear();
      lastSpotTarget_ = &target;
      spot_ = strikeSpot(animal, target);
      stage_ = stagingPoint(animal, spot_);
      spotFor_ = &target;
      committed_ = false;
      path_.clear();
    }
    foot = spot_;
    // A spot on a defender's round is reached square to the round, from out of its reach, so
    // that the way in is short and the body lies away from the defender.
    if (stage_ && !committed_ && flatDistance(here, spot_) >= kStrikeReach) {
      if (flatDistance(here, *stage_) < 2.5f) {
        committed_ = true;
        path_.clear();
      } else {
        foot = *stage_;
      }
    } else if (stage_ && committed_ && flatDistance(here, spot_) > guardZone(animal) + 10) {
      committed_ = false;  // driven far off: out to the staging point again
      path_.clear();
    }
  } else if (nav && nav->hasNavMesh()) {
    if (auto p = nav->nearestPoint(there, 3.0f)) foot = *p;
  }
  bool changed = false;

  // The animal strikes where its blow lands, from wherever it stands; at its spot with the blow
  // falling short (something stands between), it goes in at the target itself.
  bool atSpot = strike && flatDistance(here, spot_) < kStrikeReach;
  bool inReach = strike && blowLands(animal, target);
  bool leanIn = strike && atSpot && !inReach;
  if (inReach) {
    // At the target's foot: face it, lean in and strike whenever the button takes a press,
    // unless a defender comes: then the animal gives way and comes back.
    // Facing the target swings the whole body round (a snake's tail sixteen metres behind it):
    // the turn is foreseen too.
    stuckFrames_ = 0;
    engine::Vec3 away = avoidGuards(animal, flat(there - here), changed);
    if (!changed) {
      strikeAt(animal, there);
      return;
    }
    targetFrames_ = std::max(0, targetFrames_ - 1);
    setStick(away, false);
    return;
  }

  // A building the animal is wedged against comes down after a few blows, as a player would
  // clear the way.
  if (engine::GameObject* wall = batter_.get()) {
    auto* building = wall->getComponent<Building>();
    if (wall->activeInHierarchy() && building && building->AttackingHit < city::kBuildingBlows && --batterFrames_ > 0) {
      engine::Vec3 away = avoidGuards(animal, {}, changed);
      if (changed) setStick(away, false);
      else strikeAt(animal, wall->transform().position());
      return;
    }
    batter_ = nullptr;
    path_.clear();
  }

  if (--pathAge_ <= 0 || path_.empty()) {
    path_ = planPath(animal, foot);
    if (nav) widenCorners(*nav, path_, clearance(animal));
    // No way from here: the animal stands off the navmesh (where a fallen building stood, say);
    // it walks out to the nearest walkable place first.
    if (path_.empty() && nav && nav->hasNavMesh())
      if (auto out = nav->nearestPoint(here, 20); out && flatDistance(*out, here) > 0.5f) path_ = {*out};
    pathAge_ = kRepathFrames;
  }
  while (path_.size() > 1 && flatDistance(path_.front(), here) < kCornerReached) path_.erase(path_.begin());
  engine::Vec3 next = path_.empty() ? there : path_.front();
  if (path_.size() == 1 && !strike) next = there;  // the last stretch runs at the walker itself
  if (leanIn) next = there;

  if (jumpHeld_ && detourFrames_ < 44) {
    world_.input().setButton("Jump", false, kSource);
    jumpHeld_ = false;
  }
  if (detourFrames_ > 0) {
    --detourFrames_;
    setStick(avoidGuards(animal, detour_, changed), false);
    return;
  }
  float far = flatDistance(here, there);
  engine::Vec3 way = avoidGuards(animal, flat(next - here), changed);
  if (changed) {
    // Waiting for a defender to walk on is no sign of being stuck, nor of a target out of reach.
    stuckFrames_ = 0;
    targetFrames_ = std::max(0, targetFrames_ - 1);
    bestDistance_ = std::numeric_limits<float>::max();
    setStick(way, false);
    return;
  }
  if (world_.time().frameCount() % kProgressFrames == 0) {
    // Progress is getting nearer the target: an animal bouncing off something moves, yet gains nothing.
    float left = flatDistance(here, there);
    if (left < bestDistance_ - 1.0f) {
      bestDistance_ = left;
      stuckFrames_ = 0;
      targetFrames_ = 0;  // patience runs out only without progress
    } else {
      stuckFrames_ += kProgressFrames;
    }
    bool canBatter = !level::challengeMode(world_) || energyLeft() >= kBatterEnergy - 1e-4f;
    engine::GameObject* wall = stuckFrames_ >= 2 * kProgressFrames && !batter_ ? buildingInTheWay(animal) : nullptr;
    if (wall && canBatter) {
      batter_ = wall;
      batterFrames_ = kBatterFrames;
      stuckFrames_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
    } else if (wall && !feeding_) {
      // Too little energy to bring down the building in the way: it eats first and comes back.
      feeding_ = true;
      stuckFrames_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
    } else if (stuckFrames_ >= 2 * kProgressFrames) {
      // Wedged against something the navmesh leaves out (a fallen pole, a car): step aside,
      // the other way each time; a target that keeps wedging it is left for another.
      engine::Vec3 ahead = flat(next - here).normalized();
      float side = ++wedges_ % 2 ? 1.0f : -1.0f;
      detour_ = engine::Vec3{-ahead.z * side, 0, ahead.x * side} - ahead * 0.3f;
      detourFrames_ = 40 + 20 * std::min(wedges_, 4);
      if (wedges_ % 2 == 0) {
        // Every other time it jumps over what holds it (a pile of bricks, a fallen fence).
        detour_ = ahead;
        detourFrames_ = 45;
        world_.input().setButton("Jump", true, kSource);
        jumpHeld_ = true;
      }
      stuckFrames_ = 0;
      bestDistance_ = std::numeric_limits<float>::max();
      path_.clear();
      if (trace_) traceWedge(animal);
      // A long, thin body (a snake) tries a walker's way; a broad one would meet gaps there.
      if (wedges_ >= 3 && clearance(animal) < kWideNavBody) narrowPlan_ = true;
      if (strike && flatDistance(here, there) < 15) {
        // Wedged near a mission target: it is struck from another side.
        badSpots_.push_back(spot_);
        spotFor_ = nullptr;
      }
      if (wedges_ >= 6) {
        givenUp_.insert(&target);
        target_ = nullptr;
        wedges_ = 0;
      }
    }
  }
  setStick(way, far > 10);
}

void Autopilot::traceStep(engine::GameObject& animal, Need need) const {
  long long frame = static_cast<long long>(world_.time().frameCount());
  if (frame % 600 == 0) {
    for (const Guard& g : guards()) {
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
    for (size_t i = 0; i < path_.size() && i < 3; ++i) {
      char c[40];
      std::snprintf(c, sizeof c, " (%.1f, %.1f)", path_[i].x, path_[i].z);
      corners += c;
    }
    std::fprintf(stderr, "trace %.2f s: need %d, energy %.2f, %s; %zu corners:%s\n", world_.time().time(),
                 static_cast<int>(need), energyLeft(), describe().c_str(), path_.size(), corners.c_str());
  }
}

void Autopilot::traceWedge(engine::GameObject& animal) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  if (!physics) return;
  // Along the whole body, from its back to its front, a metre wider than it is.
  std::string near;
  Body b = bodyOf(animal);
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  std::set<const engine::GameObject*> seen;
  for (float along = b.back; along <= b.front + 1e-3f; along += std::max(1.0f, b.radius)) {
    engine::Vec3 at = here + heading * along + engine::Vec3{0, b.radius, 0};
    for (engine::Collider* c : physics->overlapSphere(at, b.radius + 1.0f)) {
      engine::GameObject* o = &c->gameObject();
      if (isWithin(o, &animal) || !seen.insert(o).second) continue;
      char part[96];
      std::snprintf(part, sizeof part, " %s (%.0f m along)", o->path().c_str(), along);
      near += part;
    }
  }
  std::fprintf(stderr, "trace %.2f s: wedged %d times, touching%s\n", world_.time().time(), wedges_, near.c_str());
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
  std::string text = line;
  if (spotFor_.get() == target) {
    std::snprintf(line, sizeof line, ", strikes from (%.1f, %.1f)", spot_.x, spot_.z);
    text += line;
    if (stage_) {
      std::snprintf(line, sizeof line, " going in from (%.1f, %.1f)%s", stage_->x, stage_->z,
                    committed_ ? ", on its way in" : "");
      text += line;
    }
  }
  return text;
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
  if (idleFrames_ > 0) {
    // Standing idle a while after the start shifts every defender's walk against the animal's.
    --idleFrames_;
    release();
    return outcome_;
  }

  keys::Kind kind = kindFromKeys(world_.store());
  engine::GameObject* animal = level::activeAnimal(kind);
  float energy = energyLeft();
  if (!(energy > kAttackCost)) feeding_ = true;  // the game's own test: a full bar pays five attacks
  else if (energy >= kFedEnergy - 1e-4f) feeding_ = false;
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
  int hits = -1;
  if (auto* bus = target ? target->getComponent<missionSuccess>() : nullptr) hits = bus->AttackingHit;
  if (auto* b = target ? target->getComponent<missionSuccess1>() : nullptr) hits = b->AttackingHit;
  spent = spent || hits >= city::kTargetBlows;
  if (hits > targetHits_) targetFrames_ = 0;  // a blow landed: patience starts again
  targetHits_ = hits;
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
      narrowPlan_ = false;
      bestDistance_ = std::numeric_limits<float>::max();
      path_.clear();
    }
    target = chosen;
  }
  if (!target && feeding_ && energy > kAttackCost) feeding_ = false;  // nothing left to eat: on with what there is
  if (!target) {
    release();
    return outcome_;
  }
  if (trace_) traceStep(*animal, need);
  steer(*animal, *target, !meal);
  return outcome_;
}

}  // namespace app
