/*
 * Turns Bullet's contact manifolds into enter and exit callbacks. findContacts reduces the
 * manifolds to one sorted record per collider pair, compares them with the pairs kept from its
 * previous run and queues events for the differences. dispatchContacts then takes the queue and
 * calls the components on both sides. Events name colliders by serial instead of pointer, because
 * a handler may remove a collider while later events still refer to it.
 */
#include <algorithm>

#include "platform/physics/physics_native.h"

namespace engine {

namespace {

using detail::ColliderEntry;
using detail::ContactEvent;
using detail::TouchingPair;

struct Found {
  TouchingPair key;
  const btPersistentManifold* manifold;
  bool aIsBody1;  // the lower serial is the manifold's second object
};

// An entry can outlast its collider, so both pointers need testing.
bool alive(const ColliderEntry* e) { return e && e->collider; }

// The velocity of the body a collider moves with, as the step found it.
Vec3 velocityOf(const ColliderEntry& e) {
  // A collider without a body counts as standing still.
  if (!e.owner || !e.owner->body) return {};
  return e.owner->applied.isKinematic ? detail::toVec(e.owner->body->getLinearVelocity()) : e.owner->preStepVelocity;
}

ContactEvent enterEvent(const Found& f, const ColliderEntry& a, const ColliderEntry& b) {
  ContactEvent ev{f.key.trigger ? ContactEvent::Type::TriggerEnter : ContactEvent::Type::CollisionEnter,
                  f.key.a, f.key.b, {}, {}, {}};
  if (f.key.trigger) return ev;
  const btPersistentManifold& m = *f.manifold;
  // Bullet's normal points from the second object towards the first.
  const float towardsA = f.aIsBody1 ? -1.0f : 1.0f;
  btVector3 impulse(0, 0, 0);
  for (int i = 0; i < m.getNumContacts(); ++i) {
    const btManifoldPoint& p = m.getContactPoint(i);
    // A manifold also keeps points that are near but apart; those carry no contact.
    if (p.getDistance() > PhysicsWorld::kContactSlop) continue;
    btVector3 normal = p.m_normalWorldOnB * towardsA;
    // The collider pointers stay null here and are filled in for each side on dispatch.
    ev.contacts.push_back({detail::toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                           detail::toVec(normal), p.getDistance(), nullptr, nullptr});
    impulse += normal * p.getAppliedImpulse();
  }
  ev.impulse = detail::toVec(impulse);
  ev.relativeVelocity = velocityOf(a) - velocityOf(b);
  return ev;
}

// The enabled components that hear about a collider's contacts: those of its object, then
// those of its body's object when that is another one.
std::vector<Ref<Component>> listenersOf(const ColliderEntry& e) {
  // Collected before any handler runs, as references that can be found empty later. Whether a
  // component is enabled is tested just before its call.
  std::vector<Ref<Component>> out;
  const GameObject& own = e.collider->gameObject();
  for (Component* c : own.getComponents<Component>()) out.emplace_back(c);
  if (e.owner && e.owner->rigidbody && &e.owner->rigidbody->gameObject() != &own)
    for (Component* c : e.owner->rigidbody->gameObject().getComponents<Component>()) out.emplace_back(c);
  return out;
}

}  // namespace

void PhysicsWorld::findContacts() {
  detail::PhysicsState& s = *state_;
  std::vector<Found> found;
  found.reserve(s.touching.size() + 16);
  for (int i = 0, n = s.dispatcher->getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
    int touching = -1;
    // The first point within the slop is enough to call the manifold touching.
    for (int k = 0, count = m->getNumContacts(); k < count && touching < 0; ++k)
      if (m->getContactPoint(k).getDistance() <= kContactSlop) touching = k;
    if (touching < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(touching);
    // The point's index goes along because a compound body stands for several colliders.
    const ColliderEntry* c0 = s.colliderOf(m->getBody0(), p.m_index0);
    const ColliderEntry* c1 = s.colliderOf(m->getBody1(), p.m_index1);
    if (!alive(c0) || !alive(c1)) continue;
    // Puts the lower serial first, so a pair has the same key whichever way round Bullet holds it:
    // 7 and 3 become (3, 7) with swap set.
    bool swap = c1->serial < c0->serial;
    found.push_back({{swap ? c1->serial : c0->serial, swap ? c0->serial : c1->serial, c0->trigger || c1->trigger}, m,
                     swap});
  }
  // Several manifolds can share a pair. The stable sort keeps their order, so the one with the
  // lowest index survives the erase.
  std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
  found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
              found.end());

  // Both lists are sorted: one merge gives the starts and the ends.
  std::vector<TouchingPair>& before = s.touching;
  std::vector<TouchingPair>& now = s.scratch;
  now.clear();
  size_t j = 0;
  auto ended = [&](const TouchingPair& pair) {
    if (!alive(s.findCollider(pair.a)) || !alive(s.findCollider(pair.b))) return;  // left the world: no call
    auto type = pair.trigger ? ContactEvent::Type::TriggerExit : ContactEvent::Type::CollisionExit;
    s.events.push_back({type, pair.a, pair.b, {}, {}, {}});
  };
  // With (1,2), (1,5) before and (1,5), (2,3) now, (1,2) ends, (1,5) goes on without an event and
  // (2,3) enters.
  for (const Found& f : found) {
    while (j < before.size() && before[j] < f.key) ended(before[j++]);
    if (j < before.size() && before[j] == f.key) {
      ++j;
    } else {
      s.events.push_back(enterEvent(f, *s.findCollider(f.key.a), *s.findCollider(f.key.b)));
    }
    now.push_back(f.key);
  }
  while (j < before.size()) ended(before[j++]);
  // Stores the current pairs for the next run, and both vectors keep their memory.
  before.swap(now);
}

void PhysicsWorld::dispatchContacts() {
  detail::PhysicsState& s = *state_;
  std::vector<ContactEvent> batch;
  // Taken out first, so events queued during a handler cannot disturb this loop.
  batch.swap(s.events);
  for (ContactEvent& ev : batch) {
    // Each side in turn; a handler may remove either collider, so both are looked up again.
    for (int side = 0; side < 2; ++side) {
      const uint64_t selfKey = side == 0 ? ev.a : ev.b, otherKey = side == 0 ? ev.b : ev.a;
      ColliderEntry* self = s.findCollider(selfKey);
      ColliderEntry* other = s.findCollider(otherKey);
      // Ends the whole event: if the first side's handlers removed a collider, the second side is
      // not called.
      if (!alive(self) || !alive(other)) break;
      // Relative velocity, impulse and normals are negated for b, so each side sees them from its
      // own view.
      const float sign = side == 0 ? 1.0f : -1.0f;
      Collision collision;
      bool isCollision = ev.type == ContactEvent::Type::CollisionEnter || ev.type == ContactEvent::Type::CollisionExit;
      if (isCollision) {
        // These pointers hold for all listeners of this side because the loop below stops once
        // either collider is gone.
        collision.collider = other->collider;
        collision.thisCollider = self->collider;
        collision.rigidbody = other->owner ? other->owner->rigidbody : nullptr;
        collision.relativeVelocity = ev.relativeVelocity * sign;
        collision.impulse = ev.impulse * sign;
        collision.contacts.reserve(ev.contacts.size());
        for (const ContactPoint& p : ev.contacts)
          collision.contacts.push_back({p.point, p.normal * sign, p.separation, self->collider, other->collider});
      }
      for (const Ref<Component>& listener : listenersOf(*self)) {
        // Entries are looked up by serial: a query inside a handler may have freed dead ones.
        self = s.findCollider(selfKey);
        other = s.findCollider(otherKey);
        if (!alive(self) || !alive(other)) break;
        Component* c = listener.get();
        // An earlier handler may have destroyed or disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (ev.type) {
          case ContactEvent::Type::CollisionEnter: c->onCollisionEnter(collision); break;
          case ContactEvent::Type::CollisionExit: c->onCollisionExit(collision); break;
          case ContactEvent::Type::TriggerEnter: c->onTriggerEnter(*other->collider); break;
          case ContactEvent::Type::TriggerExit: c->onTriggerExit(*other->collider); break;
        }
      }
    }
  }
}

}  // namespace engine
