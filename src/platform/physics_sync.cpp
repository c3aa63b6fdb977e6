#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/physics_native.h"

namespace engine::detail {

void PoseWatch::watch(const GameObject& from, const GameObject* stop) {
  chain_.clear();
  for (const GameObject* o = &from; o && o != stop; o = o->parent()) {
    const Transform& t = o->transform();
    chain_.push_back({o, o->parent(), t.localPosition(), t.localRotation(), t.localScale()});
  }
}

bool PoseWatch::moved(const Snap* chain, size_t count) {
  // Each level is read only after the one below showed the same parent, so a stale ancestor
  // pointer is never followed.
  // Bit for bit: a NaN written by game code reads as moved once, not forever.
  static_assert(offsetof(Snap, scale) - offsetof(Snap, position) == 28 && sizeof(Vec3) == 12);
  for (size_t i = 0; i < count; ++i) {
    const Snap& s = chain[i];
    const Transform& t = s.object->transform();
    Vec3 position = t.localPosition(), scale = t.localScale();
    Quat rotation = t.localRotation();
    if (s.object->parent() != s.parent || std::memcmp(&position, &s.position, 12) != 0 ||
        std::memcmp(&rotation, &s.rotation, 16) != 0 || std::memcmp(&scale, &s.scale, 12) != 0)
      return true;
  }
  return false;
}
void PoseWatch::refreshFirst() {
  if (chain_.empty()) return;
  const Transform& t = chain_[0].object->transform();
  chain_[0].position = t.localPosition();
  chain_[0].rotation = t.localRotation();
}
void PhysicsState::rebuildStaticRows() {
  staticRows.clear();
  staticSnaps.clear();
  for (auto& entry : colliders) {
    ColliderEntry& e = *entry;
    if (e.role != Role::Static || !e.collider || !e.inWorld) continue;
    const auto& chain = e.watch.chain();
    staticRows.push_back({&e, static_cast<uint32_t>(staticSnaps.size()), static_cast<uint32_t>(chain.size())});
    staticSnaps.insert(staticSnaps.end(), chain.begin(), chain.end());
  }
  staticRowsStale = false;
}
void PhysicsState::placeFollowers(BodyEntry& b) {
  if (b.followers.empty()) return;
  const btTransform frame = b.body->getWorldTransform() * shifted(-b.centerOfMass);
  const int state = b.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
  for (ColliderEntry* e : b.followers) {
    if (!e->inWorld) continue;
    btCollisionObject& obj = *e->object;
    if (state == ACTIVE_TAG) {
      obj.setWorldTransform(frame * e->local);
      dynamics->updateSingleAabb(&obj);
    }
    obj.forceActivationState(state);
  }
}

void PhysicsState::wakeTouching() {
  for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* t0 = static_cast<const NativeTag*>(m->getBody0()->getUserPointer());
    auto* t1 = static_cast<const NativeTag*>(m->getBody1()->getUserPointer());
    if (t0 && t0->collider && t0->collider->movedStatic) const_cast<btCollisionObject*>(m->getBody1())->activate();
    if (t1 && t1->collider && t1->collider->movedStatic) const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
}

void PhysicsState::pushMovedTransforms() {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    if (!b.rigidbody || !b.inWorld || b.dirty) continue;
    Rigidbody& rb = *b.rigidbody;
    const BodySettings now = settingsOf(rb);
    if (now.mass != b.applied.mass || now.isKinematic != b.applied.isKinematic) {
      markDirty(b);
      continue;
    }
    if (!(now == b.applied)) applySettings(b);
    bool childMoved = false;
    for (ColliderEntry* e : b.owned) childMoved = childMoved || e->watch.moved();
    if (childMoved) {
      markDirty(b);
      continue;
    }
    if (!b.watch.moved()) continue;
    const GameObject& o = rb.gameObject();
    if (!(o.transform().lossyScale() == b.builtScale)) {
      markDirty(b);
      continue;
    }
    // Moved by game code: a kinematic body follows (its velocity comes from the move); a dynamic
    // one is put there with its velocity kept.
    btRigidBody& body = *b.body;
    const btTransform pose = objectFrame(o) * shifted(b.centerOfMass);
    body.setWorldTransform(pose);
    if (!b.applied.isKinematic) body.setInterpolationWorldTransform(pose);
    body.activate(true);
    dynamics->updateSingleAabb(&body);
    b.watch.watch(o, nullptr);
    placeFollowers(b);
  }
  if (staticRowsStale) rebuildStaticRows();
  // Thousands of statics, each object somewhere in memory: fetch a few rows ahead.
  constexpr size_t kAhead = 8;
  for (size_t i = 0, n = staticRows.size(); i < n; ++i) {
    if (i + kAhead < n) {
      const GameObject* ahead = staticSnaps[staticRows[i + kAhead].first].object;
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
      __builtin_prefetch(&ahead->transform());
    }
    const StaticRow& row = staticRows[i];
    if (!PoseWatch::moved(&staticSnaps[row.first], row.count)) continue;
    ColliderEntry& e = *row.entry;
    if (!e.collider || e.dirty) continue;
    const Collider& c = *e.collider;
    Vec3 lossy = c.gameObject().transform().lossyScale();
    if (!(lossy == e.builtScale)) {
      e.shapeStale = true;
      markDirty(e);
      continue;
    }
    e.watch.watch(c.gameObject(), nullptr);
    const auto& chain = e.watch.chain();
    if (chain.size() == row.count) std::copy(chain.begin(), chain.end(), staticSnaps.begin() + row.first);
    else staticRowsStale = true;
    e.object->setWorldTransform(colliderFrame(c, lossy));
    dynamics->updateSingleAabb(e.object.get());
    // Awake for this step, so that it meets sleeping bodies; it wakes what it touches after.
    if (!e.movedStatic) {
      e.movedStatic = true;
      e.object->forceActivationState(ACTIVE_TAG);
      movedStatics.push_back(&e);
    }
  }
  // What rested on a moved static wakes now, before the step separates them.
  if (!movedStatics.empty()) wakeTouching();
}

}  // namespace engine::detail
