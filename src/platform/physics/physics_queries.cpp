/*
 * Answers ray, overlap and sphere sweep queries against the Bullet world. Each query rejects
 * unusable input, normally flushes pending changes, and runs a Bullet test with a collector that
 * receives the candidates. A collector first screens whole objects cheaply, then maps each
 * reported hit to a collider entry and checks layer and trigger choice again, since one body can
 * hold colliders on different layers. The collected entries are finally turned into components,
 * distances and unit normals for the caller.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/physics_native.h"

namespace engine {

namespace {

using detail::ColliderEntry;

// Whether a query with this mask and trigger choice sees the collider.
bool accepts(const ColliderEntry& e, int layerMask, TriggerHits triggers) {
  // A collider that was removed but not yet flushed has a null component and is never reported.
  // This matters for queries that skip the flush.
  if (!e.collider || (e.trigger && triggers == TriggerHits::Ignore)) return false;
  int layer = e.collider->gameObject().layer;
  // The range check also keeps the shift valid. Layer 3 needs the bit of value 8 in the mask; a
  // layer outside 0..31 is found by no query, although the layer matrix lets it meet everything.
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer));
}

// Whether a broadphase proxy may hold something the query sees (a body's children are
// checked one by one later).
bool mayAccept(const btBroadphaseProxy* proxy, int layerMask, TriggerHits triggers) {
  auto* tag = static_cast<const detail::NativeTag*>(
      static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  if (!tag) return false;
  // A compound passes here whatever its children are, because the child is not known until a hit
  // is reported.
  return tag->collider ? accepts(*tag->collider, layerMask, triggers) : tag->body != nullptr;
}

// The fraction runs from 0 at the start of the ray to 1 at its end. The normal is in world space
// but not yet of unit length.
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

  // Holds at most one hit when looking for the closest, otherwise at most one for each collider.
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return mayAccept(proxy, layerMask_, triggers_); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index as the triangle index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderEntry* e = state_.colliderOf(r.m_collisionObject, child);
    // Returning the unchanged fraction leaves the ray at its present length, so a filtered
    // collider does not hide what lies behind it.
    if (!e || !accepts(*e, layerMask_, triggers_)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      // One collider can be reported more than once, for instance by several triangles of a mesh.
      // Hits at 0.6 and then 0.4 leave only the one at 0.4.
      auto it = std::find_if(hits.begin(), hits.end(), [e](const Hit& h) { return h.entry == e; });
      if (it == hits.end()) hits.push_back({e, r.m_hitFraction, normal});
      else if (r.m_hitFraction < it->fraction) *it = {e, r.m_hitFraction, normal};
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    if (hits.empty() || r.m_hitFraction < hits[0].fraction) hits.assign(1, {e, r.m_hitFraction, normal});
    // Shortens the ray for the rest of the test, so Bullet can skip whatever lies farther away.
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  const detail::PhysicsState& state_;
  int layerMask_;
  TriggerHits triggers_;
  bool all_;
};

// `settle` first brings the simulation up to date with what changed since the last step.
std::vector<RaycastHit> castRay(detail::PhysicsState& s, Vec3 origin, Vec3 direction, float maxDistance,
                                int layerMask, TriggerHits triggers, bool all, bool settle = true) {
  Vec3 dir = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return {};
  if (settle) s.flush();
  // The cap keeps the end point finite even for an infinite maxDistance. The capped length, not
  // maxDistance, is what fractions are scaled by below.
  float length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
  btVector3 from = detail::toBt(origin), to = detail::toBt(origin + dir * length);
  RayCollector collector(s, layerMask, triggers, all);
  // Has Bullet test convex shapes with its GJK convex cast instead of its default subsimplex one.
  collector.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  s.dynamics->rayTest(from, to, collector);
  std::vector<RaycastHit> out;
  for (const Hit& h : collector.hits) {
    RaycastHit hit;
    hit.point = detail::toVec(from.lerp(to, h.fraction));
    // Copied because safeNormalize changes the vector in place and the hit is const.
    btVector3 normal = h.normal;
    hit.normal = detail::toVec(normal.safeNormalize());
    // With a length of 20, a fraction of 0.25 gives a distance of 5.
    hit.distance = h.fraction * length;
    hit.collider = h.entry->collider;
    // Null for a static collider, and also for a body that was removed but not yet flushed when
    // the caller did not settle.
    hit.rigidbody = h.entry->owner ? h.entry->owner->rigidbody : nullptr;
    out.push_back(hit);
  }
  // Bullet reports hits in no order of distance. Hits at equal distance keep the order they were
  // found in.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

// Every collider a shape placed in the world overlaps or touches, each once, in the order they
// joined the world.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const detail::PhysicsState& state, const btCollisionObject& probe, int layerMask,
                   TriggerHits triggers)
      : state_(state), probe_(probe), layerMask_(layerMask), triggers_(triggers) {}

  std::vector<const ColliderEntry*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return mayAccept(proxy, layerMask_, triggers_); }

  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Distance is negative when the shapes overlap and positive across a gap, so a gap of up to
    // the slop still counts as touching.
    if (p.getDistance() > PhysicsWorld::kContactSlop) return 0;
    // Bullet may pass the two objects in either order, so the probe is recognised by its address
    // and the other side is looked up with its own index.
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const ColliderEntry* e = probeFirst ? state_.colliderOf(w1->getCollisionObject(), index1)
                                        : state_.colliderOf(w0->getCollisionObject(), index0);
    // A pair can yield several contact points, hence the search before adding.
    if (e && accepts(*e, layerMask_, triggers_) && std::find(found.begin(), found.end(), e) == found.end())
      found.push_back(e);
    return 0;
  }

 private:
  const detail::PhysicsState& state_;
  const btCollisionObject& probe_;
  int layerMask_;
  TriggerHits triggers_;
};

// The probe is never added to the world; it and the caller's shape only need to live through
// contactTest. Sorting by serial makes the result independent of the order in which Bullet visits
// objects.
std::vector<Collider*> overlap(detail::PhysicsState& s, btCollisionShape& shape, const btTransform& pose,
                               int layerMask, TriggerHits triggers) {
  s.flush();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(s, probe, layerMask, triggers);
  s.dynamics->contactTest(&probe, collector);
  std::sort(collector.found.begin(), collector.found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  std::vector<Collider*> out;
  out.reserve(collector.found.size());
  for (const ColliderEntry* e : collector.found) out.push_back(e->collider);
  return out;
}

// The first collider a moving sphere meets, filtered like a ray (a body's children one by one).
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const detail::PhysicsState& state, int layerMask, TriggerHits triggers)
      : state_(state), layerMask_(layerMask), triggers_(triggers) {}

  const ColliderEntry* entry = nullptr;
  btVector3 point, normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return mayAccept(proxy, layerMask_, triggers_); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index as the triangle index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderEntry* e = state_.colliderOf(r.m_hitCollisionObject, child);
    // Only a strictly nearer hit replaces the kept one, so of two at the same fraction the first
    // reported stays.
    if (!e || !accepts(*e, layerMask_, triggers_) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    entry = e;
    m_closestHitFraction = r.m_hitFraction;
    point = r.m_hitPointLocal;  // world space, whatever the name says
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }

 private:
  const detail::PhysicsState& state_;
  int layerMask_;
  TriggerHits triggers_;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, int layerMask, TriggerHits triggers) {
  // Refuses negative and NaN radii. Zero is allowed here, unlike in sphereCast.
  if (!(radius >= 0)) return {};
  btSphereShape shape(radius);
  return overlap(*state_, shape, btTransform(btQuaternion::getIdentity(), detail::toBt(center)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask,
                                                TriggerHits triggers) {
  if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0)) return {};
  // Bullet keeps a margin inside a box's extents; a small box gets a smaller one.
  btBoxShape shape(detail::toBt(halfExtents));
  // Half extents of 0.5 on every axis keep a margin of 0.04, while a box only 0.01 thick on one
  // axis gets 0.01. The margin can then never exceed the box itself.
  shape.setMargin(std::min({0.04f, halfExtents.x, halfExtents.y, halfExtents.z}));
  return overlap(*state_, shape, btTransform(detail::toBt(rotation), detail::toBt(center)), layerMask, triggers);
}

// Sweeps the sphere's centre from origin along the direction. On bad input or a miss it returns
// false and leaves hit untouched.
bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                              RaycastHit& hit, TriggerHits triggers) {
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  detail::PhysicsState& s = *state_;
  s.flush();
  const float length = std::min(maxDistance, kMaxRayLength);
  btSphereShape shape(radius);
  const btTransform from(btQuaternion::getIdentity(), detail::toBt(origin));
  const btTransform to(btQuaternion::getIdentity(), detail::toBt(origin + dir * length));
  SweepCollector collector(s, layerMask, triggers);
  s.dynamics->convexSweepTest(&shape, from, to, collector);
  if (!collector.entry) return false;
  hit.point = detail::toVec(collector.point);
  btVector3 normal = collector.normal;
  hit.normal = detail::toVec(normal.safeNormalize());
  // This is how far the centre travelled before contact, not the distance from origin to the
  // contact point.
  hit.distance = collector.m_closestHitFraction * length;
  hit.collider = collector.entry->collider;
  hit.rigidbody = collector.entry->owner ? collector.entry->owner->rigidbody : nullptr;
  return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           TriggerHits triggers) {
  // In closest mode the collector keeps a single hit, so the list has one element or none.
  std::vector<RaycastHit> hits = castRay(*state_, origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 TriggerHits triggers) {
  return castRay(*state_, origin, direction, maxDistance, layerMask, triggers, true);
}

// Skips the flush, so additions and rebuilds still pending are not seen. Colliders already removed
// are still left out, because accepts checks for them.
std::vector<RaycastHit> PhysicsWorld::raycastAllAsStepped(Vec3 origin, Vec3 direction, float maxDistance,
                                                          int layerMask, TriggerHits triggers) {
  return castRay(*state_, origin, direction, maxDistance, layerMask, triggers, true, false);
}

}  // namespace engine
