/*
 * Times the bare physics and crowd libraries on copies of the live state, without the engine's own
 * work around them. Each measurement builds a private world or crowd, copies into it what the next
 * step would work on, and reads the clock only around the library calls. Copies share the live
 * collision shapes and navigation mesh, so those must stay in place during a call. The number of
 * objects or agents copied is kept for the caller to read afterwards.
 */
#include "platform/core/bare_floor.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <DetourCommon.h>

#include "platform/navigation/nav_native.h"
#include "platform/physics/physics_native.h"

namespace engine::bare {

namespace {

// Shared by both measurements and without a lock: each one overwrites its own field and leaves the
// other's.
Counts counts;

// Seconds on a clock that never goes back; only the difference of two readings means anything.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Untimed steps before measuring: a fresh broadphase moves its proxies from the dynamic to the
// fixed tree over the first steps, and new manifolds gather their points.
constexpr int kSettleSteps = 3;

/// A plain Bullet world; the shapes stay the live world's and must outlive it.
struct BareWorld {
  // Order matters: the world is built from pointers to the four members above it, and is destroyed
  // before them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  // The objects are declared last and so destroyed first; they are taken out here so that the
  // world never holds a pointer to a freed one.
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

std::unique_ptr<btRigidBody> copyBody(const btRigidBody& from) {
  // Bullet stores inverses, with 0 for a body that cannot be moved: an inverse mass of 0.5 gives
  // back 2, and 0 stays 0 instead of dividing by zero. The inertia below is handled the same way
  // on each axis.
  btScalar mass = from.getInvMass() > 0 ? 1 / from.getInvMass() : 0;
  btVector3 invInertia = from.getInvInertiaDiagLocal();
  btVector3 inertia(invInertia.x() > 0 ? 1 / invInertia.x() : 0, invInertia.y() > 0 ? 1 / invInertia.y() : 0,
                    invInertia.z() > 0 ? 1 / invInertia.z() : 0);
  // No motion state is passed, so the body takes its place from m_startWorldTransform, and
  // stepping the copy writes to no engine object.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(from.getCollisionShape()),
                                                inertia);
  info.m_startWorldTransform = from.getWorldTransform();
  info.m_linearDamping = from.getLinearDamping();
  info.m_angularDamping = from.getAngularDamping();
  info.m_friction = from.getFriction();
  info.m_rollingFriction = from.getRollingFriction();
  info.m_restitution = from.getRestitution();
  info.m_linearSleepingThreshold = from.getLinearSleepingThreshold();
  info.m_angularSleepingThreshold = from.getAngularSleepingThreshold();
  auto body = std::make_unique<btRigidBody>(info);
  // Set after construction, because the constructor derives the static flag from the mass alone;
  // the copied flags also carry states such as kinematic.
  body->setCollisionFlags(from.getCollisionFlags());
  body->setLinearVelocity(from.getLinearVelocity());
  body->setAngularVelocity(from.getAngularVelocity());
  body->setLinearFactor(from.getLinearFactor());
  body->setAngularFactor(from.getAngularFactor());
  body->setFlags(from.getFlags());
  return body;
}

std::unique_ptr<btCollisionObject> copyObject(const btCollisionObject& from) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(const_cast<btCollisionShape*>(from.getCollisionShape()));
  object->setWorldTransform(from.getWorldTransform());
  object->setCollisionFlags(from.getCollisionFlags());
  object->setFriction(from.getFriction());
  object->setRestitution(from.getRestitution());
  return object;
}

}  // namespace

// Returns the seconds taken by all `steps` together, not by one. With no steps it returns 0 at
// once and the object count keeps its earlier value.
double physicsSteps(PhysicsWorld& physics, int steps, float dt) {
  if (steps <= 0) return 0;
  detail::PhysicsState& live = physics.native();
  physics.syncToSimulation();  // what the next live step would see
  auto bare = std::make_unique<BareWorld>();
  bare->world.setGravity(live.dynamics->getGravity());
  bare->world.getSolverInfo() = live.dynamics->getSolverInfo();
  // Only moving objects need new bounds each step: the usual setting for a world of statics.
  bare->world.setForceUpdateAllAabbs(false);
  const btCollisionObjectArray& from = live.dynamics->getCollisionObjectArray();
  bare->objects.reserve(from.size());
  for (int i = 0; i < from.size(); ++i) {
    const btCollisionObject& o = *from[i];
    if (!o.getCollisionShape()) continue;
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // The live filter groups and masks are carried over so that the copy tests the same pairs; an
    // object without a proxy gets Bullet's defaults.
    int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
      auto body = copyBody(*rb);
      bare->world.addRigidBody(body.get(), group, mask);
      body->setGravity(rb->getGravity());  // after adding: the world sets its own gravity
      // Forced, since the plain setter ignores changes once deactivation or simulation is
      // disabled. Sleeping bodies start asleep in the copy, so they don't add work the live world
      // would skip.
      body->forceActivationState(o.getActivationState());
      body->setDeactivationTime(o.getDeactivationTime());
      bare->objects.push_back(std::move(body));
    } else {
      auto object = copyObject(o);
      bare->world.addCollisionObject(object.get(), group, mask);
      object->forceActivationState(o.getActivationState());
      bare->objects.push_back(std::move(object));
    }
  }
  counts.objects = static_cast<int>(bare->objects.size());
  // With 0 substeps allowed, Bullet takes one step of exactly dt instead of gathering time towards
  // a fixed step.
  for (int i = 0; i < kSettleSteps; ++i) bare->world.stepSimulation(dt, 0);
  double start = now();
  for (int i = 0; i < steps; ++i) bare->world.stepSimulation(dt, 0);
  return now() - start;
}

double crowdUpdate(Navigation& navigation, float dt) {
  detail::NavState& live = navigation.native();
  // Cleared before the early returns, so a run that measures nothing reports no agents.
  counts.agents = 0;
  if (!live.crowd || !live.mesh) return 0;
  dtCrowd& from = *live.crowd;
  std::unique_ptr<dtCrowd, detail::NavMeshFree> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(from.getAgentCount(), live.settings.maxAgentRadius, live.mesh.get())) return 0;
  for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
    crowd->setObstacleAvoidanceParams(i, from.getObstacleAvoidanceParams(i));
  // Agents refer to filters and avoidance settings by index, so both tables are copied whole
  // before any agent is added.
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) *crowd->getEditableFilter(i) = *from.getFilter(i);
  for (int i = 0; i < from.getAgentCount(); ++i) {
    const dtCrowdAgent* a = from.getAgent(i);
    // Free slots are skipped, so an agent's index in the copy can differ from its live one.
    if (!a->active) continue;
    int j = crowd->addAgent(a->npos, &a->params);
    if (j < 0) continue;
    dtCrowdAgent& b = *crowd->getEditableAgent(j);
    // The agent's own path, as far as it had got; a search still running is asked for again.
    b.corridor.reset(a->corridor.getFirstPoly(), a->npos);
    if (a->corridor.getPathCount() > 0)
      b.corridor.setCorridor(a->corridor.getTarget(), a->corridor.getPath(), a->corridor.getPathCount());
    // The wall segments round it, so the copy need not look them up again. Detour forbids
    // copying the boundary, though it is plain arrays.
    std::memcpy(static_cast<void*>(&b.boundary), static_cast<const void*>(&a->boundary), sizeof b.boundary);
    // addAgent starts an agent at rest with no target, so its motion and progress are put back by
    // hand.
    b.state = a->state;
    b.partial = a->partial;
    b.topologyOptTime = a->topologyOptTime;
    b.desiredSpeed = a->desiredSpeed;
    dtVcopy(b.vel, a->vel);
    dtVcopy(b.dvel, a->dvel);
    dtVcopy(b.nvel, a->nvel);
    bool searching = a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ||
                     a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    // A pending search belongs to the live crowd's path queue, which the copy does not share;
    // waiting on it would never end, so the request starts over.
    b.targetState = searching ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING) : a->targetState;
    b.targetRef = a->targetRef;
    dtVcopy(b.targetPos, a->targetPos);
    b.targetReplan = a->targetReplan;
    b.targetReplanTime = a->targetReplanTime;
    ++counts.agents;
  }
  if (counts.agents == 0) return 0;
  double start = now();
  // A single update is timed, and it includes any path requests restarted above.
  crowd->update(dt, nullptr);
  return now() - start;
}

Counts lastCounts() { return counts; }

}  // namespace engine::bare
