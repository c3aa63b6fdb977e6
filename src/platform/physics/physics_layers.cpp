#include "platform/physics/physics_native.h"

namespace engine {

namespace detail {

namespace {

// The one collider a Bullet object stands for, or null for a body made of several.
const ColliderEntry* soleCollider(const btCollisionObject* object) {
  auto* tag = static_cast<const NativeTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (tag->body && tag->body->members.size() == 1) return tag->body->members[0];
  return nullptr;
}

// A sleeping body whose contact was just forbidden wakes, to fall or move on without it.
void wake(const btCollisionObject* object) {
  if (object->getActivationState() == ISLAND_SLEEPING) const_cast<btCollisionObject*>(object)->activate();
}

bool hasSeveral(const btCollisionObject* object) {
  auto* tag = static_cast<const NativeTag*>(object->getUserPointer());
  return tag && !tag->collider && tag->body && tag->body->members.size() > 1;
}

}  // namespace

void LayerMatrix::set(int a, int b, bool collide) {
  if (collide) {
    masks[a] |= 1u << b;
    masks[b] |= 1u << a;
  } else {
    masks[a] &= ~(1u << b);
    masks[b] &= ~(1u << a);
  }
  everything = true;
  for (uint32_t m : masks) everything = everything && m == ~0u;
}

bool PhysicsState::layersMeet(const ColliderEntry& a, const ColliderEntry& b) const {
  if (layers.everything) return true;
  if (!a.collider || !b.collider) return true;
  return layers.meet(a.collider->gameObject().layer, b.collider->gameObject().layer);
}

void filteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // Layers are read at every step, so a changed layer or matrix holds for pairs that already
  // exist. A forbidden pair loses its contact state, as if the two had parted.
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ColliderEntry* c0 = soleCollider(o0);
  const ColliderEntry* c1 = soleCollider(o1);
  // Trigger pairs are tested once a step, after the bodies moved (retestTriggers); a trigger is
  // always an object of its own, so one side leads to the state.
  if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggers) {
    const ColliderEntry* trigger = c0 && c0->trigger ? c0 : c1;
    if (trigger && !trigger->state->retesting) return;
  }
  if (c0 && c1 && !c0->state->layersMeet(*c0, *c1)) {
    if (pair.m_algorithm) {
      wake(o0);
      wake(o1);
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsState::dropFilteredContacts() {
  if (layers.everything) return;
  for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0 || !(hasSeveral(m->getBody0()) || hasSeveral(m->getBody1()))) continue;
    for (int k = m->getNumContacts() - 1; k >= 0; --k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      const ColliderEntry* c0 = colliderOf(m->getBody0(), p.m_index0);
      const ColliderEntry* c1 = colliderOf(m->getBody1(), p.m_index1);
      if (c0 && c1 && !layersMeet(*c0, *c1)) {
        m->removeContactPoint(k);
        wake(m->getBody0());
        wake(m->getBody1());
      }
    }
  }
}

void Simulation::performDiscreteCollisionDetection() {
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  state->dropFilteredContacts();
}

}  // namespace detail

bool PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (!detail::LayerMatrix::valid(a) || !detail::LayerMatrix::valid(b)) return false;
  state_->layers.set(a, b, collide);
  return true;
}

bool PhysicsWorld::layerCollision(int a, int b) const { return state_->layers.meet(a, b); }

int PhysicsWorld::layerCollisionMask(int layer) const {
  return detail::LayerMatrix::valid(layer) ? static_cast<int>(state_->layers.masks[layer]) : kAllLayers;
}

void PhysicsWorld::resetLayerCollisions() { state_->layers = detail::LayerMatrix(); }

}  // namespace engine
