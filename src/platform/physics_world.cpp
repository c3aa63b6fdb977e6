/*
 * Keeps a Bullet simulation in step with the game's colliders and bodies. Adding, removing or
 * changing one marks its entry; flush() later takes dead entries out of the world, finds the body
 * of each dirty collider, builds the statics and then rebuilds the bodies. A fixed step flushes,
 * pushes the poses game code wrote, flushes what that marked, applies pending motion, simulates,
 * writes poses back and then handles contacts. Bullet objects lead back to their entries through
 * raw tag pointers, so dead entries are erased only near the end of flush(), once their objects
 * are out of the world.
 */
#include "platform/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/physics_native.h"

namespace engine {

namespace detail {

namespace {

// Collision groups. Statics never pair with statics or kinematic solids; a trigger without a
// body pairs only with something that has one.
enum Group : int {
  kDynamic = 1 << 0,
  kStatic = 1 << 1,
  kKinematic = 1 << 2,
  kBodyTrigger = 1 << 3,
  kStaticTrigger = 1 << 4,
  kEverything = (1 << 5) - 1,
};

// PairFilter asks both sides, so a pair needs each group in the other's mask. A kinematic solid
// against a static fails although a default mask would take it: kStatic lists only kDynamic and
// kBodyTrigger.
int maskOf(int group) {
  switch (group) {
    case kStatic: return kDynamic | kBodyTrigger;
    case kKinematic: return kDynamic | kBodyTrigger | kStaticTrigger;
    case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
    default: return kEverything;
  }
}

// Bullet damping d keeps (1 - d)^dt of the speed; the drag setting keeps 1 / (1 + drag dt).
btScalar dampingFor(float drag) {
  if (!(drag > 0)) return 0;
  const float dt = Time::kFixedStep;
  // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and a 0.02 s step, d = 1 - 1.02^-50,
  // about 0.63, and one step keeps 1 / 1.02 of the speed.
  return 1 - std::pow(1 + drag * dt, -1 / dt);
}

// Expects the X, Y and Z bits next to each other from firstBit up. Constraints of 2 with
// kFreezePositionX (2) give (0, 1, 1): a factor of 0 stops motion on that axis.
btVector3 factors(int constraints, int firstBit) {
  return {constraints & firstBit ? 0.0f : 1.0f, constraints & (firstBit << 1) ? 0.0f : 1.0f,
          constraints & (firstBit << 2) ? 0.0f : 1.0f};
}

BodySettings settingsOf(const Rigidbody& rb) {
  return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

// Used only to share out a body's mass. A shape of another type counts as 0, so beside measured
// shapes it gets no mass; when the whole sum is 0, rebuildBody shares equally instead.
float volumeOf(const btCollisionShape& s) {
  constexpr float kSphere = 4.0f / 3.0f * SIMD_PI;
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape&>(s).getRadius();
      return kSphere * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      float r = c.getRadius();
      // The half height covers only the cylinder, so the two caps add one full sphere.
      return SIMD_PI * r * r * 2 * c.getHalfHeight() + kSphere * r * r * r;
    }
    default: return 0;
  }
}

const btTransform kIdentity = btTransform::getIdentity();

btTransform shifted(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

}  // namespace

// Records the chain from `from` upwards, leaving out `stop`; a null stop goes up to the root. A
// collider on its body's own object gets an empty chain, so moving the body does not count as
// moving the collider within it.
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

void Simulation::updateAabbs() {
  // Statics and followers get their bounds updated when they are moved (updateSingleAabb).
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

// Bullet derives a kinematic body's velocity here, from its interpolation transform to its world
// transform over timeStep, and then makes the two equal. A body left where it was therefore gets
// zero velocity.
void Simulation::saveKinematicState(btScalar timeStep) {
  // Every kinematic body is in the moving list (none is flagged static).
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

void Simulation::calculateSimulationIslands() {
  // As Bullet's, over the moving bodies only: a static or follower keeps island tag -1 from its
  // creation, and nothing here uses constraints or speculative contacts.
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  int index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Dynamic bodies are numbered without gaps, as the union-find elements are. For dynamic A,
    // kinematic K, dynamic B, the tags are A = 0 and B = 1.
    if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
    body->setCompanionId(-1);
    body->setHitFraction(1);
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);
  btUnionFind& unions = islands.getUnionFind();
  // The second pass must walk the list in the same order as the first, so that index names the
  // same body again.
  index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) {
      body->setIslandTag(unions.find(index));
      // Bullet later reads m_sz as a position in the world's list of all collision objects. The
      // loop counter runs over the moving bodies only and would point at the wrong object.
      unions.getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    } else {
      body->setIslandTag(-1);
      body->setCompanionId(-2);
    }
  }
}

// Takes in a pose the simulation itself wrote, so that it does not read as a move by game code.
// Scale, parent and the levels above keep their old snapshots, and real changes there still show.
void PoseWatch::refreshFirst() {
  if (chain_.empty()) return;
  const Transform& t = chain_[0].object->transform();
  chain_[0].position = t.localPosition();
  chain_[0].rotation = t.localRotation();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* t0 = static_cast<const NativeTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* t1 = static_cast<const NativeTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  // Colliders of one body must not push each other apart. Statics have no owner, so two null
  // owners do not count as the same body.
  return !(t0 && t1 && t0->owner && t0->owner == t1->owner);
}

PhysicsState::PhysicsState() { createSimulation(); }

PhysicsState::~PhysicsState() {
  // The simulation goes first, while the objects it lists still exist.
  destroySimulation();
}

// Also used to start afresh after a scene unload, so every setting the world needs is made here.
// The gravity comes from the state's own field and survives the change.
void PhysicsState::createSimulation() {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<Simulation>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  dynamics->setGravity(gravity);
  // Sleeping objects (every static) keep their bounds: only moved ones are updated, by hand.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->getPairCache()->setOverlapFilterCallback(&filter);
}

// Reverse order of creation: the world holds plain pointers to the solver, broadphase, dispatcher
// and configuration, and must go before them.
void PhysicsState::destroySimulation() {
  dynamics.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  configuration.reset();
}

// Serials only grow and entries are appended, which keeps `colliders` sorted for findCollider's
// binary search. Entries live on the heap, so the tag's pointer stays good when the vector grows.
ColliderEntry* PhysicsState::addCollider(Collider& c) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->state = this;
  entry->serial = nextSerial++;
  entry->collider = &c;
  entry->tag.collider = entry.get();
  ColliderEntry* e = entry.get();
  colliders.push_back(std::move(entry));
  markDirty(*e);
  return e;
}

// The entry stays until flush(), because Bullet and the lists still point at it. A null collider
// is the mark of a dead entry.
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

// The flag keeps an entry from being queued twice. flush() clears it before it handles the entry,
// so a later change queues it again.
void PhysicsState::markDirty(ColliderEntry& e) {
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

// The nearest live body at or above the collider wins, so a nested Rigidbody takes the colliders
// below it from the outer one.
BodyEntry* PhysicsState::findOwner(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& component : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->entry_ && rb->entry_->rigidbody)
        return rb->entry_;
  return nullptr;
}

ColliderEntry* PhysicsState::findCollider(uint64_t serial) const {
  auto it = std::lower_bound(colliders.begin(), colliders.end(), serial,
                             [](const std::unique_ptr<ColliderEntry>& e, uint64_t s) { return e->serial < s; });
  return it != colliders.end() && (*it)->serial == serial ? it->get() : nullptr;
}

// A static or follower carries its collider in its tag. A body's compound needs the child index,
// which matches `members` because rebuildBody adds the children in that order; an index outside
// it, such as -1, gives null.
ColliderEntry* PhysicsState::colliderOf(const btCollisionObject* object, int childIndex) const {
  auto* tag = static_cast<const NativeTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& members = tag->body->members;
  return childIndex >= 0 && childIndex < static_cast<int>(members.size()) ? members[childIndex] : nullptr;
}

// Takes the object out of the world but keeps it for reuse. The static rows hold pointers to
// entries, so losing a static makes them stale.
void PhysicsState::removeObject(ColliderEntry& e) {
  if (!e.inWorld) return;
  if (e.role == Role::Static) staticRowsStale = true;
  dynamics->removeCollisionObject(e.object.get());
  e.inWorld = false;
}

void PhysicsState::removeBodyObjects(BodyEntry& b) {
  if (b.inWorld) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  for (ColliderEntry* f : b.followers) removeObject(*f);
}

// The old body is marked because its compound still contains this shape. Only a follower has an
// object of its own to take out; the caller decides what the collider becomes next.
void PhysicsState::detachFromOwner(ColliderEntry& e) {
  if (!e.owner) return;
  std::erase(e.owner->owned, &e);
  markDirty(*e.owner);
  if (e.role == Role::Follower) removeObject(e);
  e.owner = nullptr;
  e.tag.owner = nullptr;
  e.role = Role::None;
}

// Applies queued changes in a fixed order: removals, simulation reset, colliders, bodies. Removals
// and colliders can mark more bodies, so the bodies come last. With nothing queued it returns at
// once, which keeps a call before every ray cheap.
void PhysicsState::flush() {
  if (!removals && dirtyColliders.empty() && dirtyBodies.empty() && !resetWhenEmpty) return;
  if (removals) {
    // movedStatics holds raw pointers, so dead entries must leave it before they are erased below.
    std::erase_if(movedStatics, [](ColliderEntry* e) { return !e->collider; });
    for (auto& e : colliders) {
      if (e->collider) continue;
      removeObject(*e);
      detachFromOwner(*e);
    }
    // A body that left hands its colliders back: they become static or join a body above.
    for (auto& b : bodies) {
      if (b->rigidbody) continue;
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

  std::vector<ColliderEntry*> work;
  work.swap(dirtyColliders);
  // Serial order makes the order of adding to Bullet depend on creation, not on which change was
  // marked first.
  std::sort(work.begin(), work.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (ColliderEntry* e : work) {
    e->dirty = false;
    if (!e->collider) continue;
    BodyEntry* owner = findOwner(*e->collider);
    // Covers joining, leaving and changing bodies. A former static has no owner to detach from, so
    // removeObject must take its object out before the body takes over.
    if (owner != e->owner) {
      detachFromOwner(*e);
      if (owner) {
        removeObject(*e);
        e->owner = owner;
        e->tag.owner = owner;
        owner->owned.push_back(e);
      }
    }
    // Even with the same owner the body is rebuilt, because the collider's shape or place in the
    // compound may have changed.
    if (owner) markDirty(*owner);
    else buildStatic(*e);
  }

  std::vector<BodyEntry*> rebuild;
  rebuild.swap(dirtyBodies);
  std::sort(rebuild.begin(), rebuild.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (BodyEntry* b : rebuild) {
    b->dirty = false;
    if (b->rigidbody) rebuildBody(*b);
  }

  if (removals) {
    std::erase_if(colliders, [](const auto& e) { return !e->collider; });
    std::erase_if(bodies, [](const auto& b) { return !b->rigidbody; });
    removals = false;
  }
  // Retired shapes are kept until the rebuilds are done, by which time no rebuilt object uses
  // them.
  retiredShapes.clear();
  retiredMeshes.clear();
}

void PhysicsState::buildStatic(ColliderEntry& e) {
  const Collider& c = *e.collider;
  const GameObject& o = c.gameObject();
  Vec3 lossy = o.transform().lossyScale();
  // Taken out before its shape or flags change, then added again, as Bullet fixes the group, mask
  // and bounds when an object is added.
  removeObject(e);
  if (e.shapeStale || !(lossy == e.builtScale)) buildShape(e, lossy);
  e.role = Role::Static;
  e.trigger = c.isTrigger();
  e.watch.watch(o, nullptr);
  if (!e.shape) return;  // an empty mesh takes no part
  if (!e.object) e.object = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *e.object;
  obj.setCollisionShape(e.shape.get());
  obj.setUserPointer(&e.tag);
  obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  obj.setWorldTransform(colliderFrame(c, lossy));
  obj.setInterpolationWorldTransform(obj.getWorldTransform());
  int group = e.trigger ? kStaticTrigger : kStatic;
  dynamics->addCollisionObject(&obj, group, maskOf(group));
  // A static never moves by itself: asleep, it costs nothing per step.
  obj.forceActivationState(ISLAND_SLEEPING);
  e.inWorld = true;
  staticRowsStale = true;
}

// Lays the chains of all statics end to end, so that the check in every step reads mostly one
// array. Chains of 3 and 2 levels give rows (first 0, count 3) and (first 3, count 2) over 5
// snapshots.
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

// Makes a new Bullet body from the owned colliders. Only the velocity is carried over from the old
// one, so anything else put on a Bullet body before a rebuild is lost.
void PhysicsState::rebuildBody(BodyEntry& b) {
  Rigidbody& rb = *b.rigidbody;
  const GameObject& o = rb.gameObject();
  btVector3 velocity = toBt(rb.velocity_), spin = toBt(rb.angularVelocity_);
  // A built body knows its current velocity; the component's field serves only when there is none.
  if (b.body) {
    velocity = b.body->getLinearVelocity();
    spin = b.body->getAngularVelocity();
  }
  removeBodyObjects(b);
  b.body.reset();
  if (b.shape) retiredShapes.push_back(std::move(b.shape));

  const btTransform frame = objectFrame(o);
  const btTransform toLocal = frame.inverse();
  std::sort(b.owned.begin(), b.owned.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  b.members.clear();
  b.followers.clear();
  for (ColliderEntry* e : b.owned) {
    const Collider& c = *e->collider;
    Vec3 lossy = c.gameObject().transform().lossyScale();
    if (e->shapeStale || !(lossy == e->builtScale)) buildShape(*e, lossy);
    e->local = toLocal * colliderFrame(c, lossy);
    // Watched only up to the body's object: moving a child within the body calls for a rebuild,
    // moving the whole body does not.
    e->watch.watch(c.gameObject(), &o);
    e->trigger = c.isTrigger();
    // Triggers and triangle meshes cannot be compound children here: each gets its own object.
    bool follower = e->trigger || c.kind() == Collider::Kind::Mesh || !e->shape;
    e->role = follower ? Role::Follower : Role::Child;
    (follower ? b.followers : b.members).push_back(e);
  }

  const BodySettings settings = settingsOf(rb);
  // Bullet takes a mass of 0 to mean immovable, so a zero or negative setting is raised to a tiny
  // positive mass.
  const float mass = std::max(settings.mass, 1e-7f);
  // Mass shared by volume; centre of mass and (axis-aligned) inertia from the solid colliders.
  float totalVolume = 0;
  for (ColliderEntry* e : b.members) totalVolume += volumeOf(*e->shape);
  // By volume: 10 kg over boxes of 1 and 4 m3 gives 2 and 8 kg. With the first at x = 0 and the
  // second at x = 1, the centre of mass is at x = 0.8.
  auto share = [&](ColliderEntry* e) {
    return totalVolume > 0 ? mass * volumeOf(*e->shape) / totalVolume : mass / b.members.size();
  };
  btVector3 com(0, 0, 0);
  for (ColliderEntry* e : b.members) com += e->local.getOrigin() * (share(e) / mass);
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderEntry* e : b.members) {
    float m = share(e);
    btVector3 own;
    e->shape->calculateLocalInertia(m, own);
    btMatrix3x3 r(e->local.getRotation());
    btMatrix3x3 diag(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
    btVector3 d = e->local.getOrigin() - com;
    // The parallel axis theorem, for a part whose centre is d away from the common centre. In the
    // example above, 2 kg at d = -0.8 adds 1.28 about y and z, and 8 kg at d = 0.2 adds 0.32.
    btMatrix3x3 offset(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                       d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                       d.dot(d) - d.z() * d.z());
    tensor += r * diag * r.transpose() + offset.scaled(btVector3(m, m, m));
  }
  // Bullet takes three moments along the body's axes, so the products of inertia are dropped.
  btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
  if (b.members.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a 0.5 m ball's
  // Bullet reads a zero moment as one that cannot turn; the floor keeps each axis able to spin.
  inertia.setMax(btVector3(1, 1, 1) * (1e-6f * mass));
  b.centerOfMass = com;

  if (b.members.empty()) {
    b.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
    // Bullet puts a body's origin at its centre of mass, so the children shift by -com and the
    // pose below by +com. The colliders end up where the game has them.
    for (ColliderEntry* e : b.members) compound->addChildShape(shifted(-com) * e->local, e->shape.get());
    b.shape = std::move(compound);
  }

  const bool kinematic = settings.isKinematic;
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, b.shape.get(),
                                                kinematic ? btVector3(0, 0, 0) : inertia);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b.tag);
  const btTransform pose = frame * shifted(com);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  if (kinematic) {
    // Kinematic, not static: it stays in the list of moving bodies, and sleeps when still.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // applySettings does not copy mass and isKinematic into `applied`, so the full copy must be made
  // here.
  b.applied = settings;
  applySettings(b);  // before adding: the world leaves alone the gravity of a body flagged so
  int group = kinematic ? kKinematic : kDynamic;
  // A body without solid members gets mask 0 and pairs with nothing itself; its followers have
  // their own objects and masks.
  dynamics->addRigidBody(&body, group, b.members.empty() ? 0 : maskOf(group));
  if (!kinematic) {
    // The factors were set by applySettings, so velocity on a frozen axis is dropped here.
    body.setLinearVelocity(velocity * body.getLinearFactor());
    body.setAngularVelocity(spin * body.getAngularFactor());
  }
  b.inWorld = true;
  b.builtScale = o.transform().lossyScale();
  b.watch.watch(o, nullptr);

  for (ColliderEntry* e : b.followers) {
    // A collider without a shape, such as an empty mesh, stays listed as a follower but gets no
    // object.
    if (!e->shape) continue;
    if (!e->object) e->object = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *e->object;
    obj.setCollisionShape(e->shape.get());
    obj.setUserPointer(&e->tag);
    obj.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                          (e->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj.setWorldTransform(frame * e->local);
    obj.setInterpolationWorldTransform(obj.getWorldTransform());
    int followerGroup = e->trigger ? kBodyTrigger : kKinematic;
    dynamics->addCollisionObject(&obj, followerGroup, maskOf(followerGroup));
    obj.forceActivationState(ACTIVE_TAG);
    e->inWorld = true;
  }
}

// Applies the settings that can change on a live body. It needs both b.rigidbody and b.body.
void PhysicsState::applySettings(BodyEntry& b) {
  const BodySettings s = settingsOf(*b.rigidbody);
  btRigidBody& body = *b.body;
  body.setDamping(dampingFor(s.drag), dampingFor(s.angularDrag));
  body.setLinearFactor(factors(s.constraints, Rigidbody::kFreezePositionX));
  body.setAngularFactor(factors(s.constraints, Rigidbody::kFreezeRotationX));
  // The implicit gyroscopic term ignores the axis factors: off when a rotation is frozen.
  int flags = BT_DISABLE_WORLD_GRAVITY;
  if (!(s.constraints & Rigidbody::kFreezeRotation)) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(flags);
  body.setGravity(s.useGravity && !s.isKinematic ? gravity : btVector3(0, 0, 0));
  // The factors limit only later changes, so speed already present on a newly frozen axis is taken
  // away here.
  if (!s.isKinematic) {
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  }
  // Mass and isKinematic are left out on purpose: they need a rebuild, and pushMovedTransforms
  // finds such a change by comparing with the old values.
  b.applied.drag = s.drag;
  b.applied.angularDrag = s.angularDrag;
  b.applied.useGravity = s.useGravity;
  b.applied.constraints = s.constraints;
}

void PhysicsState::placeFollowers(BodyEntry& b) {
  if (b.followers.empty()) return;
  // The body's pose is that of its centre of mass; shifting back by -centerOfMass gives the
  // object's frame, in which e->local is expressed.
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

// Reads the contacts of the latest collision pass. Called before a step it finds what rested on
// the static at its old place, after the step what it touches at the new one.
void PhysicsState::wakeTouching() {
  for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // A manifold can exist for objects whose bounds overlap without touching; those stay asleep.
    if (m->getNumContacts() == 0) continue;
    auto* t0 = static_cast<const NativeTag*>(m->getBody0()->getUserPointer());
    auto* t1 = static_cast<const NativeTag*>(m->getBody1()->getUserPointer());
    if (t0 && t0->collider && t0->collider->movedStatic) const_cast<btCollisionObject*>(m->getBody1())->activate();
    if (t1 && t1->collider && t1->collider->movedStatic) const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
}

// Compares settings and poses with what was last applied. Cheap changes go straight to Bullet;
// anything that alters shape, mass or layout is only marked, and the flush() that follows rebuilds
// it.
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
    // Bullet shapes are built for one scale, so a new world scale, even from an ancestor, needs a
    // rebuild.
    if (!(o.transform().lossyScale() == b.builtScale)) {
      markDirty(b);
      continue;
    }
    // Moved by game code: a kinematic body follows (its velocity comes from the move); a dynamic
    // one is put there with its velocity kept.
    btRigidBody& body = *b.body;
    const btTransform pose = objectFrame(o) * shifted(b.centerOfMass);
    body.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation transform as the start of the move: 0.1 m in a
    // 0.02 s step becomes 5 m/s in saveKinematicState. Setting it for a dynamic body keeps a
    // teleport from looking like motion.
    if (!b.applied.isKinematic) body.setInterpolationWorldTransform(pose);
    // Bullet ignores activate() on a kinematic body unless it is forced.
    body.activate(true);
    dynamics->updateSingleAabb(&body);
    b.watch.watch(o, nullptr);
    placeFollowers(b);
  }
  // Must come before the loop: flush() may have erased entries that the old rows still point to.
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
    // A chain of the same depth fits into its old slot. After a move to another depth the later
    // rows would have to shift, so the table is rebuilt on the next call instead.
    if (chain.size() == row.count) std::copy(chain.begin(), chain.end(), staticSnaps.begin() + row.first);
    else staticRowsStale = true;
    e.object->setWorldTransform(colliderFrame(c, lossy));
    dynamics->updateSingleAabb(e.object.get());
    // Awake for this step, so that it meets sleeping bodies; it wakes what it touches after.
    if (!e.movedStatic) {
      // Guards against listing a static twice; the flag is cleared after the step in
      // syncFromSimulation.
      e.movedStatic = true;
      e.object->forceActivationState(ACTIVE_TAG);
      movedStatics.push_back(&e);
    }
  }
  // What rested on a moved static wakes now, before the step separates them.
  if (!movedStatics.empty()) wakeTouching();
}

}  // namespace detail

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::PhysicsState>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the facility must not reach into it.
  for (auto& e : state_->colliders)
    if (e->collider) e->collider->entry_ = nullptr;
  for (auto& b : state_->bodies)
    if (b->rigidbody) b->rigidbody->entry_ = nullptr;
}

Vec3 PhysicsWorld::gravity() const { return detail::toVec(state_->gravity); }

// Bodies are flagged to ignore the world's gravity, so each built one must be given the new value
// through applySettings.
void PhysicsWorld::setGravity(Vec3 g) {
  state_->gravity = detail::toBt(g);
  state_->dynamics->setGravity(state_->gravity);
  for (auto& b : state_->bodies)
    if (b->rigidbody && b->body) state_->applySettings(*b);
}

// The order matters: contacts are looked for only after the transforms hold the step's results.
void PhysicsWorld::fixedStep(World&, float dt) {
  syncToSimulation();
  simulate(dt);
  syncFromSimulation();
  findContacts();
  dispatchContacts();
}

// The first flush() gives pushMovedTransforms current entries, the second rebuilds what it marked.
// Pending motion comes last, because a rebuild makes a new Bullet body and would lose forces
// already put on the old one.
void PhysicsWorld::syncToSimulation() {
  detail::PhysicsState& s = *state_;
  s.flush();
  s.pushMovedTransforms();
  s.flush();
  s.applyPendingMotion();
}

void PhysicsWorld::simulate(float dt) {
  // No substeps: the game's fixed step is the simulation's step.
  state_->dynamics->stepSimulation(dt, 0);
}

// Writes the poses of dynamic bodies back to their objects. Kinematic bodies are led by their
// transforms and are skipped, but their followers are still placed.
void PhysicsWorld::syncFromSimulation() {
  detail::PhysicsState& s = *state_;
  for (auto& entry : s.bodies) {
    detail::BodyEntry& b = *entry;
    if (!b.rigidbody || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    // wasActive also lets through a body that is asleep by now, so a last pose is not missed.
    if (!b.applied.isKinematic && (b.wasActive || body.isActive())) {
      const btTransform frame = body.getWorldTransform() * detail::shifted(-b.centerOfMass);
      Transform& t = b.rigidbody->transform();
      t.setPosition(detail::toVec(frame.getOrigin()));
      t.setRotation(detail::toQuat(frame.getRotation()));
      b.watch.refreshFirst();
    }
    s.placeFollowers(b);
  }
  if (s.movedStatics.empty()) return;
  // Statics that game code moved wake the bodies they now touch, then go back to sleep.
  s.wakeTouching();
  for (detail::ColliderEntry* e : s.movedStatics) {
    // A moved static may have left the world meanwhile; its flag is cleared all the same, so that
    // it can be listed again.
    if (e->inWorld) e->object->forceActivationState(ISLAND_SLEEPING);
    e->movedStatic = false;
  }
  s.movedStatics.clear();
}

void PhysicsWorld::sceneUnloading(World&) {
  // The scene's objects are about to go: their contacts end without calls.
  state_->touching.clear();
  state_->events.clear();
  // Only a request: the objects are still there, and flush() replaces the simulation once it finds
  // no collision objects left.
  state_->resetWhenEmpty = true;
}

// Builds the new scene's colliders and bodies at load time rather than within its first step.
void PhysicsWorld::sceneLoaded(World&) { state_->flush(); }

// Counts what is in the simulation now; additions and removals still waiting for flush() do not
// show.
PhysicsWorld::Counts PhysicsWorld::counts() const {
  Counts c;
  for (auto& b : state_->bodies) c.bodies += b->inWorld ? 1 : 0;
  for (auto& e : state_->colliders) c.staticColliders += e->role == detail::Role::Static && e->inWorld ? 1 : 0;
  c.manifolds = state_->dispatcher->getNumManifolds();
  c.touchingPairs = static_cast<int>(state_->touching.size());
  return c;
}

}  // namespace engine
