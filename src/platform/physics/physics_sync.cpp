#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/physics/physics_native.h"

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

void PhysicsState::moveStatic(ColliderEntry& e) {
  const Collider& c = *e.collider;
  Vec3 lossy = c.gameObject().transform().lossyScale();
  if (!(lossy == e.builtScale)) {
    e.shapeStale = true;
    markDirty(e);
    return;
  }
  if (!e.mover) {
    e.mover = true;
    movers.push_back(&e);
    // From now on triggers without a body see it too, as they see bodies.
    if (!e.trigger)
      if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle()) broadphase->regroup(proxy, kMover, maskOf(kMover));
  }
  e.object->setWorldTransform(colliderFrame(c, lossy));
  dynamics->updateSingleAabb(e.object.get());
  // Awake for this step, so that it meets sleeping bodies; it wakes what it touches after.
  if (!e.movedStatic) {
    e.movedStatic = true;
    e.object->forceActivationState(ACTIVE_TAG);
    movedStatics.push_back(&e);
  }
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
  staticWatch.drain(movedTransforms);
  for (Transform* t : movedTransforms) {
    // Mostly one static on the object (a walker's): found without searching its components.
    if (auto built = staticsOn.find(&t->gameObject()); built != staticsOn.end() && built->second.size() == 1) {
      ColliderEntry* e = built->second.front();
      if (e->collider && e->role == Role::Static && !e->collider->destroyPending()) {
        if (e->inWorld && !e->dirty) moveStatic(*e);
        continue;
      }
    }
    bool watched = false;
    for (Collider* c : t->gameObject().getComponents<Collider>()) {
      ColliderEntry* e = c->entry_;
      if (!e || e->role != Role::Static) continue;
      watched = true;
      if (e->inWorld && !e->dirty) moveStatic(*e);
    }
    if (!watched) staticWatch.remove(*t);
  }
  // A mover standing still is given its bounds again: that costs nothing, and keeps it among
  // the broadphase's moving boxes.
  for (ColliderEntry* e : movers) {
    if (e->movedStatic || !e->inWorld || e->dirty || e->role != Role::Static) continue;
    if (btBroadphaseProxy* proxy = e->object->getBroadphaseHandle())
      broadphase->setAabb(proxy, btVector3(proxy->m_aabbMin), btVector3(proxy->m_aabbMax), dispatcher.get());
  }
  // What rested on a moved static wakes now, before the step separates them.
  if (!movedStatics.empty()) wakeTouching();
}

}  // namespace engine::detail
