#include "platform/graphics/camera_clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/animal_pose.h"
#include "platform/physics/collider.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kSolidSpan = 4;     // metres: a static box this wide along two axes is a building or a wall
constexpr float kEaseOutRate = 4;   // share of the remaining pull given back per second
constexpr float kEaseOutLeast = 1;  // metres a second given back at the least, so the ease ends
constexpr float kLowerRate = 4;     // share of the remaining rise given back per second
constexpr float kLowerLeast = 10;   // degrees a second given back at the least
constexpr float kHighest = 88;      // degrees above the horizon that a risen camera's line reaches at most
constexpr float kRiseStep = 6;      // degrees between the rises tried
constexpr int kNarrowings = 4;      // halvings of the step in which the least rise lies

/// `now` moved to `wanted`: at once when `wanted` is more, else eased down by `rate` of the
/// difference a second, and at least `least` a second, over `dt` seconds.
float eased(float now, float wanted, float rate, float least, float dt) {
  if (wanted >= now) return wanted;
  float back = std::max((now - wanted) * rate, least) * dt;
  return std::max(now - back, wanted);
}
}  // namespace

bool hidesTheView(const engine::Collider& collider, const engine::GameObject* ignore) {
  if (collider.isTrigger() || collider.attachedRigidbody()) return false;
  for (const engine::GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (o == ignore) return false;
  return buildingSized(collider);
}

bool buildingSized(const engine::Collider& collider) {
  if (collider.kind() == engine::Collider::Kind::Mesh) return true;
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
  if (!box) return false;
  engine::Vec3 size = engine::scale(box->size(), collider.gameObject().transform().lossyScale());
  int wide = (std::fabs(size.x) >= kSolidSpan) + (std::fabs(size.y) >= kSolidSpan) + (std::fabs(size.z) >= kSolidSpan);
  return wide >= 2;
}

float clearDistance(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot, const engine::GameObject* ignore) {
  engine::Vec3 way = spot - pivot;
  float length = way.length();
  auto* physics = world.system<engine::PhysicsWorld>();
  if (!physics || length < 1e-4f) return length;
  engine::Vec3 direction = way / length;
  for (const engine::RaycastHit& hit : physics->raycastAllAsStepped(pivot, direction, length)) {
    if (!hidesTheView(*hit.collider, ignore)) continue;
    // Met at a slant, a wall is nearer to the camera than the distance along the line: keep the
    // clearance from the wall itself, up to four times the clearance along the line.
    float facing = std::max(std::fabs(engine::dot(direction, hit.normal)), 0.25f);
    return std::max(hit.distance - kCameraClearance / facing, 0.0f);
  }
  return length;
}

AnimalBody::AnimalBody(engine::GameObject* animal) {
  if (!animal) return;
  engine::GameObject* root = animal;
  if (auto* pose = animal->getComponentInChildren<engine::AnimalPose>()) root = &pose->gameObject();
  std::vector<engine::GameObject*> open{root};
  while (!open.empty()) {
    engine::GameObject* o = open.back();
    open.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (auto* r = o->getComponent<engine::MeshRenderer>(); r && r->enabled())
      if (const engine::Mesh* m = r->resolve(); m && !m->positions.empty())
        addPart(o->transform().localToWorld(), m->boundsMin, m->boundsMax);
    for (engine::GameObject* child : o->children()) open.push_back(child);
  }
  if (!parts_.empty()) size_ = std::max({high_.x - low_.x, high_.y - low_.y, high_.z - low_.z});
}

void AnimalBody::addPart(const engine::Mat4& toWorld, engine::Vec3 lo, engine::Vec3 hi) {
  engine::Vec3 unit{toWorld.transformDirection(engine::Vec3::right()).length(),
                    toWorld.transformDirection(engine::Vec3::up()).length(),
                    toWorld.transformDirection(engine::Vec3::forward()).length()};
  parts_.push_back({toWorld.inverse(), lo, hi, unit});
  for (int corner = 0; corner < 8; ++corner) {
    engine::Vec3 p = toWorld.transformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    if (parts_.size() == 1 && corner == 0) low_ = high_ = p;
    low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y), std::min(low_.z, p.z)};
    high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y), std::max(high_.z, p.z)};
  }
}

namespace {
float along(engine::Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

float AnimalBody::reach(engine::Vec3 pivot, engine::Vec3 direction, float length, float margin) const {
  float far = 0;
  for (const Part& part : parts_) {
    // The line in the part's frame keeps its parameter: metres along the world line.
    engine::Vec3 from = part.toLocal.transformPoint(pivot);
    engine::Vec3 way = part.toLocal.transformDirection(direction);
    float enter = 0, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
      float grow = margin / std::max(along(part.unit, axis), 1e-6f);
      float o = along(from, axis), d = along(way, axis);
      float lo = along(part.lo, axis) - grow, hi = along(part.hi, axis) + grow;
      if (std::fabs(d) < 1e-8f) {
        if (o < lo || o > hi) leave = -1;
        continue;
      }
      float a = (lo - o) / d, b = (hi - o) / d;
      enter = std::max(enter, std::min(a, b));
      leave = std::min(leave, std::max(a, b));
    }
    if (enter <= leave && enter <= length) far = std::max(far, leave);
  }
  return far;
}

namespace {

/// One upright line from the pivot: its unit direction, the camera's room along it and what the
/// animal's body asks.
struct Line {
  engine::Vec3 direction;
  float clear = 0;  // metres free of buildings, up to the spot's distance
  float need = 0;   // metres out that keep the margin from the animal's body, 0 when the line misses it
  bool fits() const { return clear >= need; }
  float margin() const { return clear - need; }
};

}  // namespace

engine::Vec3 CameraClearance::place(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot,
                                    engine::GameObject* animal, float dt) {
  float length = engine::distance(pivot, spot);
  if (length < 1e-4f) {
    pulled_ = raised_ = 0;
    return spot;
  }
  AnimalBody body(animal);
  float margin = std::max(kBodyClearance, kBodyClearanceShare * body.size());
  engine::Vec3 base = (spot - pivot) / length;
  engine::Vec3 flat{base.x, 0, base.z};
  float level = flat.length();
  float baseAngle = std::asin(std::clamp(base.y, -1.0f, 1.0f)) * engine::kRadToDeg;
  float room = level > 1e-4f ? std::max(kHighest - baseAngle, 0.0f) : 0.0f;  // degrees the camera may rise
  if (level > 1e-4f) flat = flat / level;
  auto line = [&](float rise) {
    Line l;
    if (rise <= 0) {
      l.direction = base;
    } else {
      float a = (baseAngle + rise) * engine::kDegToRad;
      l.direction = flat * std::cos(a) + engine::Vec3::up() * std::sin(a);
    }
    l.clear = clearDistance(world, pivot, pivot + l.direction * length, animal);
    l.need = body.reach(pivot, l.direction, length, margin);
    return l;
  };

  // The least rise that clears the body (found in steps, then narrowed); when none does, the
  // rise that leaves the camera least deep in it.
  float wanted = 0;
  // The line without a rise is looked along at least once a frame and mostly twice: once.
  const Line low = line(0);
  auto lineAt = [&](float rise) { return rise <= 0 ? low : line(rise); };
  if (!low.fits() && room > 0) {
    float best = 0, bestMargin = low.margin(), below = 0;
    bool found = false;
    int steps = static_cast<int>(std::ceil(room / kRiseStep));
    for (int i = 1; i <= steps && !found; ++i) {
      float rise = std::min(kRiseStep * static_cast<float>(i), room);
      Line l = line(rise);
      if (l.fits()) {
        float above = rise;
        for (int n = 0; n < kNarrowings; ++n) {
          float mid = (below + above) * 0.5f;
          (line(mid).fits() ? above : below) = mid;
        }
        wanted = above;
        found = true;
      } else {
        if (l.margin() > bestMargin) best = rise, bestMargin = l.margin();
        below = rise;
      }
    }
    if (!found) wanted = best;
  }
  raised_ = eased(raised_, wanted, kLowerRate, kLowerLeast, dt);
  Line shown = lineAt(raised_);
  if (raised_ > wanted && !shown.fits()) {
    // Lowering passed through a rise that the body does not clear: go to the one that does.
    raised_ = wanted;
    shown = lineAt(raised_);
  }

  pulled_ = eased(pulled_, length - shown.clear, kEaseOutRate, kEaseOutLeast, dt);
  // Never nearer than the body asks, where the buildings leave room for it.
  if (shown.fits()) pulled_ = std::min(pulled_, length - shown.need);
  if (pulled_ <= 0) pulled_ = 0;
  if (pulled_ == 0 && raised_ == 0) return spot;
  return pivot + shown.direction * (length - pulled_);
}

}  // namespace engine
