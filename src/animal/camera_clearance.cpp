#include "animal/camera_clearance.h"

#include <algorithm>
#include <cmath>

#include "platform/collider.h"
#include "platform/physics_world.h"

namespace animal {

namespace {
constexpr float kSolidSpan = 4;     // metres: a static box this wide along two axes is a building or a wall
constexpr float kEaseOutRate = 4;   // share of the remaining pull given back per second
constexpr float kEaseOutLeast = 1;  // metres a second given back at the least, so the ease ends
}  // namespace

bool hidesTheView(const engine::Collider& collider, const engine::GameObject* ignore) {
  if (collider.isTrigger() || collider.attachedRigidbody()) return false;
  for (const engine::GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (o == ignore) return false;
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

engine::Vec3 CameraClearance::place(engine::World& world, engine::Vec3 pivot, engine::Vec3 spot,
                                    const engine::GameObject* ignore, float dt) {
  float length = engine::distance(pivot, spot);
  float wanted = length - clearDistance(world, pivot, spot, ignore);  // pull that clears every solid
  if (wanted >= pulled_) {
    pulled_ = wanted;
  } else {
    float back = std::max((pulled_ - wanted) * kEaseOutRate, kEaseOutLeast) * dt;
    pulled_ = std::max(pulled_ - back, wanted);
  }
  if (pulled_ <= 0 || length < 1e-4f) {
    pulled_ = 0;
    return spot;
  }
  return pivot + (spot - pivot) * ((length - pulled_) / length);
}

}  // namespace animal
