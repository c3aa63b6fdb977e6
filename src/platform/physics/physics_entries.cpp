/*
 * Keeps the collider and body entries in step with the Bullet world. Adding, removing or marking
 * an entry only records the change in a dirty list or a flag, and flush applies it later. Flush
 * keeps a fixed order: removals, then dirty colliders look for their owning body, then bodies are
 * rebuilt. Entries that left are freed last, because the lists handled before still hold raw
 * pointers to them.
 */
#include <algorithm>

#include "platform/physics/physics_native.h"

namespace engine::detail {

ColliderEntry* PhysicsState::addCollider(Collider& c) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->state = this;
  entry->serial = nextSerial++;
  entry->collider = &c;
  entry->owningObject = &c.gameObject();
  entry->tag.collider = entry.get();
  ColliderEntry* e = entry.get();
  colliders.push_back(std::move(entry));
  markDirty(*e);
  return e;
}

// Only cuts the link to the component. The entry and its Bullet object stay until flush, so
// pointers to the entry stay valid until then.
void PhysicsState::removeCollider(ColliderEntry& e) {
  e.collider = nullptr;
  removals = true;
}

BodyEntry* PhysicsState::addBody(Rigidbody& rb) {
  auto entry = std::make_unique<BodyEntry>();
  entry->state = this;
  entry->serial = nextSerial++;
  entry->rigidbody = &rb;
  entry->tag.body = entry->tag.owner = entry.get();
  BodyEntry* b = entry.get();
  bodies.push_back(std::move(entry));
  markDirty(*b);
  // Colliders on the object and below may now belong to it.
  markSubtree(rb.gameObject());
  return b;
}

void PhysicsState::removeBody(BodyEntry& b) {
  b.rigidbody = nullptr;
  removals = true;
}

void PhysicsState::markDirty(ColliderEntry& e) {
  // The flag lists an entry once, however many changes come before the next flush.
  if (e.dirty) return;
  e.dirty = true;
  dirtyColliders.push_back(&e);
}

void PhysicsState::markDirty(BodyEntry& b) {
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies.push_back(&b);
}

void PhysicsState::markSubtree(const GameObject& object) {
  for (Collider* c : object.getComponents<Collider>())
    if (c->entry_) markDirty(*c->entry_);
  for (const GameObject* child : object.children()) markSubtree(*child);
}

// Climbs from the collider's own object to the root and takes the nearest live body. A body
// already marked as removed is passed over, so its colliders fall to one further up, or become
// static.
BodyEntry* PhysicsState::findOwner(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& component : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->entry_ && rb->entry_->rigidbody)
        return rb->entry_;
  return nullptr;
}

// Binary search works because serials only grow, entries are appended, and erasing keeps their
// order. With serials 1, 2 and 5, a search for 3 stops at 5 and gives null.
ColliderEntry* PhysicsState::findCollider(uint64_t serial) const {
  auto it = std::lower_bound(colliders.begin(), colliders.end(), serial,
                             [](const std::unique_ptr<ColliderEntry>& e, uint64_t s) { return e->serial < s; });
  return it != colliders.end() && (*it)->serial == serial ? it->get() : nullptr;
}

// An object with its own collider ignores childIndex. For a body's compound the index picks the
// member, and -1 or an index past the end gives null.
ColliderEntry* PhysicsState::colliderOf(const btCollisionObject* object, int childIndex) const {
  auto* tag = static_cast<const NativeTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& members = tag->body->members;
  return childIndex >= 0 && childIndex < static_cast<int>(members.size()) ? members[childIndex] : nullptr;
}

void PhysicsState::removeObject(ColliderEntry& e) {
  if (!e.inWorld) return;
  if (e.trigger) --triggers;
  dynamics->removeCollisionObject(e.object.get());
  e.inWorld = false;
}

void PhysicsState::removeBodyObjects(BodyEntry& b) {
  if (b.inWorld) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  for (ColliderEntry* f : b.followers) removeObject(*f);
}

// The owner is marked dirty because its compound may still contain this collider. A follower has a
// Bullet object of its own, which must leave the world here.
void PhysicsState::detachFromOwner(ColliderEntry& e) {
  if (!e.owner) return;
  std::erase(e.owner->owned, &e);
  markDirty(*e.owner);
  if (e.role == Role::Follower) removeObject(e);
  e.owner = nullptr;
  e.tag.owner = nullptr;
  e.role = Role::None;
}

// Hands out joins in list order, so the caller sorts by serial first. With two joins left and new
// joinInTurn bodies 4, 7 and 9, the first two join and 9 waits.
void PhysicsState::holdOverJoins(const std::vector<BodyEntry*>& rebuild) {
  for (BodyEntry* b : rebuild) {
    b->waiting = false;
    if (!b->rigidbody || b->body || !b->rigidbody->joinInTurn) continue;
    if (joinsLeft > 0) --joinsLeft;
    else b->waiting = true;
  }
}

void PhysicsState::flush() {
  const bool turn = !waitingBodies.empty() && (joinsLeft > 0 || removals);
  if (!removals && dirtyColliders.empty() && dirtyBodies.empty() && !resetWhenEmpty && !turn) return;
  if (turn) {
    // Their turn, or something left that they may depend on: they are weighed again.
    dirtyBodies.insert(dirtyBodies.end(), waitingBodies.begin(), waitingBodies.end());
    dirtyColliders.insert(dirtyColliders.end(), waitingColliders.begin(), waitingColliders.end());
    waitingBodies.clear();
    waitingColliders.clear();
  }
  if (removals) {
    std::erase_if(movedStatics, [](ColliderEntry* e) { return !e->collider; });
    std::erase_if(movers, [](ColliderEntry* e) { return !e->collider; });
    for (auto& e : colliders) {
      if (e->collider) continue;
      removeObject(*e);
      detachFromOwner(*e);
      if (auto built = staticsOn.find(e->owningObject); built != staticsOn.end()) {
        std::erase(built->second, e.get());
        if (built->second.empty()) staticsOn.erase(built);
      }
    }
    // A body that left hands its colliders back: they become static or join a body above.
    for (auto& b : bodies) {
      if (b->rigidbody) continue;
      // Must come before followers is cleared, as it walks that list to take their objects out.
      removeBodyObjects(*b);
      for (ColliderEntry* e : b->owned) {
        e->owner = nullptr;
        e->tag.owner = nullptr;
        e->role = Role::None;
        markDirty(*e);
      }
      b->owned.clear();
      b->members.clear();
      b->followers.clear();
      // The Bullet body goes before its shape, which it points to.
      b->body.reset();
      if (b->shape) retiredShapes.push_back(std::move(b->shape));
    }
  }
  if (resetWhenEmpty) {
    // After a scene unload with nothing left, a fresh simulation: the next scene starts clean.
    if (dynamics->getNumCollisionObjects() == 0) {
      destroySimulation();
      createSimulation();
    }
    resetWhenEmpty = false;
  }

  std::sort(dirtyBodies.begin(), dirtyBodies.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  holdOverJoins(dirtyBodies);
  std::vector<ColliderEntry*> work;
  work.swap(dirtyColliders);
  std::sort(work.begin(), work.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (ColliderEntry* e : work) {
    e->dirty = false;
    if (!e->collider) continue;
    BodyEntry* owner = findOwner(*e->collider);
    if (owner && owner->waiting) {
      // Stays as it is, static or with its old body, until its new body joins.
      e->dirty = true;
      waitingColliders.push_back(e);
      continue;
    }
    if (owner != e->owner) {
      detachFromOwner(*e);
      if (owner) {
        // A collider that was static had no owner, so detachFromOwner left its object in the
        // world.
        removeObject(*e);
        e->owner = owner;
        e->tag.owner = owner;
        owner->owned.push_back(e);
      }
    }
    if (owner) markDirty(*owner);
    else buildStatic(*e);
  }

  std::vector<BodyEntry*> rebuild;
  // Taken only now, because the collider pass above may have marked more bodies dirty.
  rebuild.swap(dirtyBodies);
  std::sort(rebuild.begin(), rebuild.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (BodyEntry* b : rebuild) {
    b->dirty = false;
    if (b->rigidbody && b->waiting) {
      // Staying dirty stops markDirty from listing the waiting body a second time.
      b->dirty = true;
      waitingBodies.push_back(b);
    } else if (b->rigidbody) {
      rebuildBody(*b);
    }
  }

  if (removals) {
    std::erase_if(colliders, [](const auto& e) { return !e->collider; });
    std::erase_if(bodies, [](const auto& b) { return !b->rigidbody; });
    removals = false;
  }
  retiredShapes.clear();
  retiredMeshes.clear();
}

}  // namespace engine::detail
