/*
 * Casts rays through the Bullet world and turns what they meet into RaycastHit values. Both public
 * calls go through castRay, which brings the world up to date with flush(), lets Bullet report
 * candidates to a RayCollector and converts the kept hits, nearest first. The collector filters
 * twice: whole objects before the exact test, then the single collider behind each reported hit,
 * because a body's compound can mix layers.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics_native.h"

namespace engine {

namespace {

using detail::ColliderEntry;

struct Hit {
  const ColliderEntry* entry;
  float fraction;
  btVector3 normal;
};

// Filters by layer and trigger flag per collider (a compound's children one by one) and keeps
// either the closest hit or the closest hit of every collider.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const detail::PhysicsState& state, int layerMask, TriggerHits triggers, bool all)
      : state_(state), layerMask_(layerMask), triggers_(triggers), all_(all) {}

  std::vector<Hit> hits;

  // Replaces Bullet's group and mask test. A body's compound passes here whatever its layers are,
  // since its children can differ; addSingleResult then judges the child that was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* tag = static_cast<const detail::NativeTag*>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!tag) return false;
    return tag->collider ? accepts(*tag->collider) : tag->body != nullptr;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index as the triangle index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderEntry* e = state_.colliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged rejects the hit without shortening the ray, so a collider
    // behind this one can still be found.
    if (!e || !accepts(*e)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      // One collider can be reported several times, a mesh once per triangle for instance; its
      // nearest hit replaces the earlier one.
      auto it = std::find_if(hits.begin(), hits.end(), [e](const Hit& h) { return h.entry == e; });
      if (it == hits.end()) hits.push_back({e, r.m_hitFraction, normal});
      else if (r.m_hitFraction < it->fraction) *it = {e, r.m_hitFraction, normal};
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    if (hits.empty() || r.m_hitFraction < hits[0].fraction) hits.assign(1, {e, r.m_hitFraction, normal});
    // Shortens the ray for the rest of the search: after a hit at 0.4, Bullet can skip what lies
    // beyond 0.4.
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  bool accepts(const ColliderEntry& e) const {
    if (!e.collider || (e.trigger && triggers_ == TriggerHits::Ignore)) return false;
    int layer = e.collider->gameObject().layer;
    return layer >= 0 && layer < 32 && (layerMask_ & (1 << layer));
  }

  const detail::PhysicsState& state_;
  int layerMask_;
  TriggerHits triggers_;
  bool all_;
};

std::vector<RaycastHit> castRay(detail::PhysicsState& s, Vec3 origin, Vec3 direction, float maxDistance,
                                int layerMask, TriggerHits triggers, bool all) {
  Vec3 dir = direction.normalized();
  // The negated test also turns away a NaN distance.
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return {};
  // Brings in colliders and bodies added or removed since the last step. Poses are not pushed
  // here, so an object moved since then is met where the simulation still has it.
  s.flush();
  float length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
  btVector3 from = detail::toBt(origin), to = detail::toBt(origin + dir * length);
  RayCollector collector(s, layerMask, triggers, all);
  collector.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  s.dynamics->rayTest(from, to, collector);
  std::vector<RaycastHit> out;
  for (const Hit& h : collector.hits) {
    RaycastHit hit;
    hit.point = detail::toVec(from.lerp(to, h.fraction));
    btVector3 normal = h.normal;
    hit.normal = detail::toVec(normal.safeNormalize());
    // Fractions refer to the clamped length, not to maxDistance: 0.25 of a 40 m ray is 10 m.
    hit.distance = h.fraction * length;
    hit.collider = h.entry->collider;
    hit.rigidbody = h.entry->owner ? h.entry->owner->rigidbody : nullptr;
    out.push_back(hit);
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           TriggerHits triggers) {
  // With all set to false the collector holds at most one hit. On a miss the caller's hit is left
  // as it was.
  std::vector<RaycastHit> hits = castRay(*state_, origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 TriggerHits triggers) {
  return castRay(*state_, origin, direction, maxDistance, layerMask, triggers, true);
}

}  // namespace engine
