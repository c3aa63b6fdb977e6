/*
 * Turns the live scene into distances, body shapes and defender states for the autopilot's
 * choices. The free functions measure across the ground, ignoring height, and read the animal's
 * capsule, the HUD and the saved keys as they stand. Perception searches the scene once, on the
 * first request for one of its lists, and from the defenders it found builds a guard snapshot that
 * is reused until the frame count changes. Its const methods fill those mutable caches, while the
 * blow and building tests query physics afresh on each call.
 */
#include "app/autopilot/perception.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "city/Building.h"
#include "city/EnemyAI.h"
#include "city/building_collapse.h"
#include "city/missionSuccess.h"
#include "city/missionSuccess1.h"
#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"

namespace app::pilot {

float flatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float segmentDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  engine::Vec3 ab = flat(b - a), ap = flat(p - a);
  float length2 = dot(ab, ab);
  // The clamp keeps the nearest point on the stretch. From (0,0) to (10,0), a point at (3,4) gives
  // t 0.3 and 4 metres, while (13,4) gives 1.3, cut to 1, and 5 metres from the end. A stretch of
  // no length counts as the point `a`, which avoids dividing by zero.
  float t = length2 > 1e-6f ? std::clamp(dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).length();
}

float roundDistance(engine::Vec3 p, const std::vector<engine::Vec3>& round) {
  float best = std::numeric_limits<float>::max();
  // The modulo joins the last waypoint to the first. One waypoint makes a stretch of no length, so
  // the result is the distance to it; an empty round leaves the largest float.
  for (size_t i = 0; i < round.size(); ++i)
    best = std::min(best, segmentDistance(p, round[i], round[(i + 1) % round.size()]));
  return best;
}

bool isWithin(const engine::GameObject* hit, const engine::GameObject* control) {
  for (; hit; hit = hit->parent())
    if (hit == control) return true;
  return false;
}

engine::GameObject* findNamed(engine::GameObject& root, std::string_view name) {
  // Depth first: a match deep under an earlier child wins over a later child, and hidden objects
  // match too.
  if (root.name == name) return &root;
  for (engine::GameObject* child : root.children())
    if (engine::GameObject* found = findNamed(*child, name)) return found;
  return nullptr;
}

bool shown(engine::World& world, std::string_view path) {
  engine::GameObject* o = world.find(path);
  return o && o->activeInHierarchy();
}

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

float clearance(const engine::GameObject& animal) {
  float scale = animal.transform().localScale().x;
  float radius = 0.5f;
  if (auto* capsule = animal.getComponent<engine::CapsuleCollider>()) radius = capsule->radius();
  return std::clamp(radius * scale, 0.5f, 8.0f);
}

Body bodyOf(const engine::GameObject& animal) {
  Body body;
  float scale = animal.transform().lossyScale().x;
  auto* capsule = animal.getComponent<engine::CapsuleCollider>();
  if (!capsule) {
    body.radius *= scale;
    return body;
  }
  // Direction 2 lays the capsule along z; otherwise the axis shrinks to a point. Height 10 and
  // radius 1 give a half axis of 4, so with the centre at z -3 and scale 2 the body runs from -14
  // to 2, with radius 2.
  float half = capsule->direction() == 2 ? std::max(0.0f, capsule->height() / 2 - capsule->radius()) : 0.0f;
  body.back = (capsule->center().z - half) * scale;
  body.front = (capsule->center().z + half) * scale;
  body.radius = capsule->radius() * scale;
  return body;
}

float bodyGap(const Body& body, engine::Vec3 at, engine::Vec3 heading, engine::Vec3 guard, float reach) {
  // Negative once the body overlaps the defender's reach.
  return segmentDistance(guard, at + heading * body.back, at + heading * body.front) - body.radius - reach;
}

engine::Vec3 guardAfter(const Guard& g, float seconds) {
  engine::Vec3 at = g.at;
  int next = g.next;
  float left = g.speed * seconds;
  // Spends the distance walked waypoint by waypoint: at speed 2 for 3 seconds, a waypoint 4 metres
  // off leaves 2 metres towards the next. The cap of eight ends the loop on a round whose
  // waypoints coincide. A moving guard needs a non-empty round.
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

void Perception::index() const {
  if (indexed_) return;
  indexed_ = true;
  world_.forEachObject([&](engine::GameObject& o) {
    if (o.getComponent<EnemyAI>()) defenders_.push_back(&o);
    if (o.getComponent<missionSuccess>()) busTargets_.push_back(&o);
    if (o.getComponent<missionSuccess1>()) buildingTargets_.push_back(&o);
  });
}

const std::vector<engine::Ref<engine::GameObject>>& Perception::defenders() const {
  index();
  return defenders_;
}

const std::vector<engine::Ref<engine::GameObject>>& Perception::busTargets() const {
  index();
  return busTargets_;
}

const std::vector<engine::Ref<engine::GameObject>>& Perception::buildingTargets() const {
  index();
  return buildingTargets_;
}

const std::vector<Guard>& Perception::guards() const {
  auto frame = static_cast<long long>(world_.time().frameCount());
  // Callers share this one vector: a reference or element kept into a later frame changes when it
  // is refilled.
  if (frame == guardsFrame_) return guards_;
  guardsFrame_ = frame;
  guards_.clear();
  for (const engine::Ref<engine::GameObject>& defender : defenders()) {
    engine::GameObject* found = defender.get();
    if (!found || !found->activeInHierarchy()) continue;
    engine::GameObject& o = *found;
    auto* ai = o.getComponent<EnemyAI>();
    if (!ai || !ai->enabled()) continue;
    Guard g;
    g.at = o.transform().position();
    engine::Vec3 scale = o.transform().lossyScale();
    // The largest axis scale sizes the sphere, so an unevenly scaled defender's reach is not
    // underestimated.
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
    // A defender without waypoints gets a round of its own position, so code that indexes the
    // round or takes its first point works.
    if (g.round.empty()) g.round.push_back(g.at);
    guards_.push_back(std::move(g));
  }
  return guards_;
}

float Perception::guardZone(const engine::GameObject& animal) const {
  // Metres more that planned ways keep off a defender's round than its reach and the body.
  constexpr float kGuardPlanMargin = 2.5f;
  Body body = bodyOf(animal);
  float reach = 3;
  for (const Guard& g : guards()) reach = std::max(reach, g.reach);
  // The widest reach serves for every defender. With reach 3, radius 1 and front 2, the zone is 3
  // + 1 + 2 + 2.5 = 8.5 metres.
  return reach + body.radius + std::max(0.0f, body.front) + kGuardPlanMargin;
}

bool Perception::blowLands(engine::GameObject& animal, engine::GameObject& target) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  engine::GameObject* head = animal.find("Head");
  auto* box = head ? head->getComponent<engine::BoxCollider>() : nullptr;
  if (!physics || !box) return false;
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  engine::Vec3 facing = flat(target.transform().position() - here).normalized();
  // A normalized direction has length 1, or 0 when the target stands on the animal's own spot;
  // then there is no way to turn and the present heading serves.
  engine::Quat turn = facing.length() > 0.5f ? engine::Quat::fromToRotation(heading, facing) : engine::Quat::identity();
  engine::Vec3 scale = head->transform().lossyScale();
  engine::Vec3 half{std::fabs(box->size().x * scale.x) / 2, std::fabs(box->size().y * scale.y) / 2,
                    std::fabs(box->size().z * scale.z) / 2};
  // The head's offset swings about the animal's position: a head 3 metres ahead is tested 3 metres
  // towards the target. The box's rotation below takes the same turn.
  engine::Vec3 centre = here + turn * (head->transform().transformPoint(box->center()) - here);
  for (engine::Collider* c : physics->overlapBox(centre, half, turn * head->transform().rotation()))
    if (isWithin(&c->gameObject(), &target)) return true;
  return false;
}

engine::GameObject* Perception::buildingInTheWay(engine::GameObject& animal) const {
  auto* physics = world_.system<engine::PhysicsWorld>();
  if (!physics) return nullptr;
  engine::Vec3 here = animal.transform().position();
  engine::Vec3 heading = flat(animal.transform().forward()).normalized();
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  // Round its middle, and on along its body to its front: a long body meets a corner with its head.
  float front = std::max(0.0f, bodyOf(animal).front), step = std::max(1.0f, clearance(animal));
  // The extra step, with the clamp below, makes the last sphere sit at the front itself: front 5
  // and step 2 test 0, 2, 4 and 5. A front of 0 tests the middle alone.
  for (float along = 0; along <= front + step - 1e-3f; along += step)
    for (engine::Collider* c :
         physics->overlapSphere(here + heading * std::min(along, front) + engine::Vec3{0, 1, 0}, clearance(animal) + 2.5f)) {
      engine::GameObject& o = c->gameObject();
      auto* building = o.getComponent<Building>();
      if (!building || !building->enabled() || building->AttackingHit >= city::kBuildingBlows) continue;
      // Measured from the animal's middle to the building's position, not to its wall, so a
      // building met by several spheres keeps one distance.
      float d = flatDistance(o.transform().position(), here);
      if (d < best) best = d, nearest = &o;
    }
  return nearest;
}

}  // namespace app::pilot
