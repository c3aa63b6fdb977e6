#include "platform/physics/physics_world.h"

#include "platform/physics/physics_native.h"

namespace engine {

namespace detail {

void Simulation::updateAabbs() {
  // Statics and followers get their bounds updated when they are moved (updateSingleAabb).
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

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
    if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
    body->setCompanionId(-1);
    body->setHitFraction(1);
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);
  btUnionFind& unions = islands.getUnionFind();
  index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) {
      body->setIslandTag(unions.find(index));
      unions.getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    } else {
      body->setIslandTag(-1);
      body->setCompanionId(-2);
    }
  }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* t0 = static_cast<const NativeTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* t1 = static_cast<const NativeTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  return !(t0 && t1 && t0->owner && t0->owner == t1->owner);
}

void PhysicsState::retestTriggers() {
  if (triggers == 0) return;
  // Bullet finds contacts before it moves the bodies: bring the bounds and the pairs up to the
  // new poses (followers were placed already), then run the narrow phase for trigger pairs,
  // which the step's own narrow phase leaves out. A proxy given new bounds finds its new pairs
  // at once unless the broadphase defers them; pairs that no longer overlap make no contact
  // here and are let go by the next step's pass. A second full pass each step would also put
  // the statics moved this step back into the fixed tree, so that every move of one paid for
  // taking it out again.
  dynamics->updateAabbs();
  if (broadphase->m_deferedcollide) broadphase->calculateOverlappingPairs(dispatcher.get());
  btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  const btDispatcherInfo& info = dynamics->getDispatchInfo();
  retesting = true;
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggers)
      filteredNearCallback(pair, *dispatcher, info);
  }
  retesting = false;
}

PhysicsState::PhysicsState() { createSimulation(); }

PhysicsState::~PhysicsState() {
  // The simulation goes first, while the objects it lists still exist.
  destroySimulation();
}

void PhysicsState::createSimulation() {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<Broadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<Simulation>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  dynamics->setGravity(gravity);
  // Sleeping objects (every static) keep their bounds: only moved ones are updated, by hand.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->getPairCache()->setOverlapFilterCallback(&filter);
  dynamics->state = this;
  dispatcher->setNearCallback(&filteredNearCallback);
}

void PhysicsState::destroySimulation() {
  dynamics.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  configuration.reset();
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

void PhysicsWorld::setGravity(Vec3 g) {
  state_->gravity = detail::toBt(g);
  state_->dynamics->setGravity(state_->gravity);
  for (auto& b : state_->bodies)
    if (b->rigidbody && b->body) state_->applySettings(*b);
}

void PhysicsWorld::fixedStep(World&, float dt) {
  syncToSimulation();
  simulate(dt);
  syncFromSimulation();
  findContacts();
  dispatchContacts();
  state_->joinsLeft = kJoinsPerStep;
}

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

void PhysicsWorld::syncFromSimulation() {
  detail::PhysicsState& s = *state_;
  for (auto& entry : s.bodies) {
    detail::BodyEntry& b = *entry;
    if (!b.rigidbody || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (!b.applied.isKinematic && (b.wasActive || body.isActive())) {
      const btTransform frame = body.getWorldTransform() * detail::shifted(-b.centerOfMass);
      Transform& t = b.rigidbody->transform();
      t.setPosition(detail::toVec(frame.getOrigin()));
      t.setRotation(detail::toQuat(frame.getRotation()));
      b.watch.refreshFirst();
    }
    s.placeFollowers(b);
  }
  s.retestTriggers();
  if (s.movedStatics.empty()) return;
  // Statics that game code moved wake the bodies they now touch, then go back to sleep.
  s.wakeTouching();
  for (detail::ColliderEntry* e : s.movedStatics) {
    if (e->inWorld) e->object->forceActivationState(ISLAND_SLEEPING);
    e->movedStatic = false;
  }
  s.movedStatics.clear();
}

void PhysicsWorld::sceneUnloading(World&) {
  // The scene's objects are about to go: their contacts end without calls.
  state_->touching.clear();
  state_->events.clear();
  state_->resetWhenEmpty = true;
}

void PhysicsWorld::sceneLoaded(World&) { state_->flush(); }

PhysicsWorld::Counts PhysicsWorld::counts() const {
  Counts c;
  for (auto& b : state_->bodies) c.bodies += b->inWorld ? 1 : 0;
  for (auto& e : state_->colliders) c.staticColliders += e->role == detail::Role::Static && e->inWorld ? 1 : 0;
  c.manifolds = state_->dispatcher->getNumManifolds();
  c.touchingPairs = static_cast<int>(state_->touching.size());
  return c;
}

}  // namespace engine
