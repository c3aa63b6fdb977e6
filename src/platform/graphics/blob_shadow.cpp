#include "platform/graphics/blob_shadow.h"

#include <algorithm>

#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kRayLift = 1;       // metres above the object's pivot the ray starts
constexpr float kRayReach = 60;     // metres it looks down
constexpr float kAboveGround = 0.04f;  // metres the disc lies above the surface, clear of its depth
constexpr float kDarkest = 0.45f;      // the disc's opacity on the ground

bool within(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}
}  // namespace

void BlobShadow::lateUpdate() {
  GameObject* disc = blob.get();
  if (!disc) return;
  World& w = world();
  auto* device = w.system<Device>();
  bool wanted = device && !device->quality().shadows;
  if (disc->activeSelf() != wanted) disc->setActive(wanted);
  if (!wanted) return;
  auto* physics = w.system<PhysicsWorld>();
  Vec3 pivot = transform().position();
  float ground = pivot.y;
  if (physics)
    for (const RaycastHit& hit : physics->raycastAllAsStepped(pivot + Vec3::up() * kRayLift, -Vec3::up(), kRayReach))
      if (!within(hit.gameObject(), gameObject())) {
        ground = hit.point.y;
        break;
      }
  float height = std::max(pivot.y - ground, 0.0f);
  float left = std::clamp(1 - height / fadeHeight, 0.0f, 1.0f);
  Transform& t = disc->transform();
  t.setPosition({pivot.x, ground + kAboveGround, pivot.z});
  t.setRotation(transform().rotation());  // turned with the object, so a long body's oval follows it
  if (!blobScaled_) baseScale_ = t.localScale(), blobScaled_ = true;
  float size = 0.4f + 0.6f * left;
  t.setLocalScale({baseScale_.x * size, baseScale_.y, baseScale_.z * size});
  if (auto* mesh = disc->getComponent<MeshRenderer>()) mesh->tint.a = kDarkest * left;
}

namespace {
const Registration<BlobShadow> kRegistration([] {
  return ClassBuilder<BlobShadow>("BlobShadow").field("blob", &BlobShadow::blob).field("fadeHeight", &BlobShadow::fadeHeight).build();
});
}  // namespace

}  // namespace engine
