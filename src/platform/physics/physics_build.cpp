/*
 * Builds the Bullet objects behind static colliders and rigid bodies. buildStatic gives a collider
 * its own collision object; rebuildBody folds a body's solid primitives into one compound around
 * the centre of mass and gives its triggers and meshes separate objects that follow it. Both take
 * the old objects out first, rebuild a shape only when it is stale or its scale changed, and add
 * the result under a group whose mask comes from maskOf. applySettings writes damping, axis
 * factors and gravity, and has to run before the body is added.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_native.h"

namespace engine::detail {

// Bullet's default filter wants each side's mask to hold the other's group, so these masks mirror
// each other: kMover lists kStaticTrigger and the reverse. Change one side and the other must
// follow.
int maskOf(int group) {
  switch (group) {
    case kStatic: return kDynamic | kBodyTrigger;
    case kMover: return kDynamic | kBodyTrigger | kStaticTrigger;
    case kKinematic: return kDynamic | kBodyTrigger | kStaticTrigger;
    case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger | kMover;
    default: return kEverything;
  }
}

namespace {

// Bullet damping d keeps (1 - d)^dt of the speed; the drag setting keeps 1 / (1 + drag dt).
btScalar dampingFor(float drag) {
  // Written this way so that NaN gives no damping either, like zero and negative drag.
  if (!(drag > 0)) return 0;
  const float dt = Time::kFixedStep;
  // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With dt 0.02 and drag 1, d is 1 - 1.02^-50, about
  // 0.63, and a step keeps 1 / 1.02 of the speed.
  return 1 - std::pow(1 + drag * dt, -1 / dt);
}

// A set bit gives factor 0, which blocks that axis. The y and z bits must directly follow
// firstBit: first and third set gives (0, 1, 0).
btVector3 factors(int constraints, int firstBit) {
  return {constraints & firstBit ? 0.0f : 1.0f, constraints & (firstBit << 1) ? 0.0f : 1.0f,
          constraints & (firstBit << 2) ? 0.0f : 1.0f};
}

// Used as a weight for sharing mass. The default is not reached for compound children, since
// meshes become followers.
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
      return SIMD_PI * r * r * 2 * c.getHalfHeight() + kSphere * r * r * r;
    }
    default: return 0;
  }
}

}  // namespace

void PhysicsState::buildStatic(ColliderEntry& e) {
  const Collider& c = *e.collider;
  const GameObject& o = c.gameObject();
  Vec3 lossy = o.transform().lossyScale();
  // Out of the world before its shape, group or flags change.
  removeObject(e);
  if (e.shapeStale || !(lossy == e.builtScale)) buildShape(e, lossy);
  e.role = Role::Static;
  e.trigger = c.isTrigger();
  // Watching and listing come before the shape test, so a collider with an empty mesh is tracked
  // too.
  staticWatch.add(e.collider->gameObject().transform());
  std::vector<ColliderEntry*>& built = staticsOn[&o];
  // A rebuild comes through here again; the search keeps the entry from being listed twice.
  if (std::find(built.begin(), built.end(), &e) == built.end()) built.push_back(&e);
  if (!e.shape) return;  // an empty mesh takes no part
  if (!e.object) e.object = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *e.object;
  obj.setCollisionShape(e.shape.get());
  obj.setUserPointer(&e.tag);
  obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  obj.setWorldTransform(colliderFrame(c, lossy));
  obj.setInterpolationWorldTransform(obj.getWorldTransform());
  // Being a trigger takes precedence over being a mover.
  int group = e.trigger ? kStaticTrigger : e.mover ? kMover : kStatic;
  dynamics->addCollisionObject(&obj, group, maskOf(group));
  // A static never moves by itself: asleep, it costs nothing per step.
  obj.forceActivationState(ISLAND_SLEEPING);
  e.inWorld = true;
  if (e.trigger) ++triggers;
}

void PhysicsState::rebuildBody(BodyEntry& b) {
  Rigidbody& rb = *b.rigidbody;
  const GameObject& o = rb.gameObject();
  // The stored velocities serve the first build; a rebuild carries over the live body's speed.
  btVector3 velocity = toBt(rb.velocity_), spin = toBt(rb.angularVelocity_);
  if (b.body) {
    velocity = b.body->getLinearVelocity();
    spin = b.body->getAngularVelocity();
  }
  removeBodyObjects(b);
  // The body goes before its shape is retired, as it points to it.
  b.body.reset();
  if (b.shape) retiredShapes.push_back(std::move(b.shape));

  const btTransform frame = objectFrame(o);
  const btTransform toLocal = frame.inverse();
  // A fixed order makes child indices and the floating-point sums below independent of the order
  // in which colliders joined.
  std::sort(b.owned.begin(), b.owned.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  b.members.clear();
  b.followers.clear();
  for (ColliderEntry* e : b.owned) {
    const Collider& c = *e->collider;
    Vec3 lossy = c.gameObject().transform().lossyScale();
    if (e->shapeStale || !(lossy == e->builtScale)) buildShape(*e, lossy);
    e->local = toLocal * colliderFrame(c, lossy);
    e->watch.watch(c.gameObject(), &o);
    e->trigger = c.isTrigger();
    // Triggers and triangle meshes cannot be compound children here: each gets its own object.
    bool follower = e->trigger || c.kind() == Collider::Kind::Mesh || !e->shape;
    e->role = follower ? Role::Follower : Role::Child;
    (follower ? b.followers : b.members).push_back(e);
  }

  const BodySettings settings = settingsOf(rb);
  // Bullet treats mass 0 as immovable, so a dynamic body needs a positive floor.
  const float mass = std::max(settings.mass, 1e-7f);
  // Mass shared by volume; centre of mass and (axis-aligned) inertia from the solid colliders.
  float totalVolume = 0;
  for (ColliderEntry* e : b.members) totalVolume += volumeOf(*e->shape);
  // Volumes 1 and 3 with mass 8 get 2 and 6. If all volumes are zero, the mass is split evenly.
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
    btMatrix3x3 offset(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                       d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                       d.dot(d) - d.z() * d.z());
    // Turns the shape's own inertia into the body's axes, then adds the parallel-axis term: m = 3
    // at d = (0, 2, 0) adds 12 about x and z and nothing about y.
    tensor += r * diag * r.transpose() + offset.scaled(btVector3(m, m, m));
  }
  btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
  if (b.members.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a 0.5 m ball's
  // Bullet reads an inertia of 0 as unable to turn, which a shape of zero size would otherwise
  // cause.
  inertia.setMax(btVector3(1, 1, 1) * (1e-6f * mass));
  b.centerOfMass = com;

  if (b.members.empty()) {
    b.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
    // A Bullet body's origin is its centre of mass, so the children move by -com and the pose
    // below moves by +com, leaving them where the object has them.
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
  b.applied = settings;
  applySettings(b);  // before adding: the world leaves alone the gravity of a body flagged so
  int group = kinematic ? kKinematic : kDynamic;
  // Without solid colliders the mask is 0: the body moves but collides with nothing.
  dynamics->addRigidBody(&body, group, b.members.empty() ? 0 : maskOf(group));
  if (!kinematic) {
    // The factors strip speed along frozen axes. A kinematic body gets no carried-over speed.
    body.setLinearVelocity(velocity * body.getLinearFactor());
    body.setAngularVelocity(spin * body.getAngularFactor());
  }
  b.inWorld = true;
  b.builtScale = o.transform().lossyScale();
  b.watch.watch(o, nullptr);

  for (ColliderEntry* e : b.followers) {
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
    // Unlike a static, a follower moves with its body and so starts awake.
    obj.forceActivationState(ACTIVE_TAG);
    e->inWorld = true;
    if (e->trigger) ++triggers;
  }
}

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
  // World gravity is disabled by the flag above, so each body holds its own value, zero when
  // kinematic.
  body.setGravity(s.useGravity && !s.isKinematic ? gravity : btVector3(0, 0, 0));
  if (!s.isKinematic) {
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  }
  // Mass and isKinematic are left out: they are fixed when rebuildBody constructs the body.
  b.applied.drag = s.drag;
  b.applied.angularDrag = s.angularDrag;
  b.applied.useGravity = s.useGravity;
  b.applied.constraints = s.constraints;
}

}  // namespace engine::detail
