#pragma once

// Inside of the physics facility: Bullet objects and the bookkeeping around them. Only the
// physics sources include this; game code sees physics.h.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;
struct PhysicsState;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// What a Bullet object's user pointer leads to: a body's compound object, or a collider's own
/// object (static, or following a body).
struct NativeTag {
  BodyEntry* body = nullptr;
  ColliderEntry* collider = nullptr;
  BodyEntry* owner = nullptr;  // the body it moves with; objects of one body never pair
};

/// The local poses and parents of an object and its ancestors (up to `stop`) as last seen, to
/// notice game code moving them without a hook in Transform.
class PoseWatch {
 public:
  struct Snap {
    const GameObject* object;
    const GameObject* parent;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };

  void watch(const GameObject& from, const GameObject* stop);
  /// Whether anything in the chain moved or was reparented since `watch`.
  bool moved() const { return moved(chain_.data(), chain_.size()); }
  static bool moved(const Snap* chain, size_t count);
  /// Takes in the first object's own new local pose (after the simulation wrote it).
  void refreshFirst();
  const std::vector<Snap>& chain() const { return chain_; }

 private:
  std::vector<Snap> chain_;
};

/// Bullet's world, with the per-step passes over every object cut down to the moving ones:
/// statics sleep, and their bounds and island data never change unless we change them.
class Simulation : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
  /// Bullet's, then the contacts that the layer matrix forbids are dropped before the solver.
  void performDiscreteCollisionDetection() override;

  PhysicsState* state = nullptr;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void calculateSimulationIslands() override;
};

/// Bullet's tree broadphase, with one shortcut for a static that game code moved (a walker):
/// statics pair with no plain static, so instead of searching the tree of the town's statics
/// for the few objects it may pair with, it tests those objects alone. The pairs made, and the
/// order they are made in, are Bullet's own.
class Broadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  /// Gives a proxy another group and mask; the pairs it has are kept.
  void regroup(btBroadphaseProxy* proxy, int group, int mask);

 private:
  /// Adds the pairs `leaf` makes in the fixed tree, as a search of that tree would add them.
  void collideFixedWithMovedStatic(btDbvtNode* leaf, const std::vector<btDbvtProxy*>& partners);
  /// The list that holds proxies of `group`; none for a plain static.
  std::vector<btDbvtProxy*>* memberList(int group);
  /// The statics of other kinds that a static of `group` may pair with, besides pairable_.
  const std::vector<btDbvtProxy*>& staticPartners(int group) const;

  std::vector<btDbvtProxy*> pairable_;        // every proxy that is no kind of static
  std::vector<btDbvtProxy*> staticTriggers_;  // what a mover pairs with besides those
  std::vector<btDbvtProxy*> movers_;          // what a static trigger pairs with besides those
  std::vector<btDbvtProxy*> none_;            // a plain static pairs with pairable_ alone
  std::vector<const btDbvtNode*> found_;  // scratch
};

enum class Role { None, Static, Child, Follower };

// Collision groups. Statics never pair with statics or kinematic solids; a trigger without a
// body pairs only with something that has one, or with a static that game code moves (a
// walker), which joins kMover the first time it is moved.
enum Group : int {
  kDynamic = 1 << 0,
  kStatic = 1 << 1,
  kKinematic = 1 << 2,
  kBodyTrigger = 1 << 3,
  kStaticTrigger = 1 << 4,
  kMover = 1 << 5,
  kEverything = (1 << 6) - 1,
  kTriggers = kBodyTrigger | kStaticTrigger,
};

/// Which groups a group pairs with.
int maskOf(int group);

/// Which layers meet. Layer n's category is bit n; its mask, row n, names the layers it meets.
/// Two colliders meet when each one's mask names the other's category. The rows are kept
/// symmetric, and a layer outside 0..31 meets everything.
struct LayerMatrix {
  std::array<uint32_t, 32> masks;
  bool everything = true;  // no pair is filtered: the filters can be skipped

  LayerMatrix() { masks.fill(~0u); }
  static bool valid(int layer) { return layer >= 0 && layer < 32; }
  bool meet(int a, int b) const {
    if (!valid(a) || !valid(b)) return true;
    return (masks[a] >> b & 1) && (masks[b] >> a & 1);
  }
  void set(int a, int b, bool collide);
};

/// Scaled triangles a mesh shape points into.
struct MeshData {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

/// Physics state of one collider, from the time it is enabled until it is disabled.
struct ColliderEntry {
  PhysicsState* state = nullptr;
  uint64_t serial = 0;             // registration order: the stable key of contact pairs
  Collider* collider = nullptr;    // null once it left the world (removed at the next flush)
  const GameObject* owningObject = nullptr;  // the collider's object, a key only: never followed
  Role role = Role::None;
  BodyEntry* owner = nullptr;      // the body it belongs to; null when static
  bool trigger = false;            // as built
  bool dirty = false;              // owner or shape to be worked out again at the next flush
  bool shapeStale = true;          // the shape must be rebuilt
  bool movedStatic = false;        // a static moved this step: awake for the step
  bool mover = false;              // a static that game code has moved: in PhysicsState::movers
  Vec3 builtScale;                 // lossy scale the shape was made for
  btTransform local;               // pose in the owner's frame (before the centre-of-mass shift)
  PoseWatch watch;                 // with a body: the chain up to the body's object
  NativeTag tag;
  // Destroyed in reverse order: the object before the shape, the shape before its triangles.
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionShape> shape;     // null for an empty mesh
  std::unique_ptr<btCollisionObject> object;   // static or follower object
  bool inWorld = false;
};

/// Rigid body settings as last applied to Bullet.
struct BodySettings {
  float mass = 0, drag = 0, angularDrag = 0;
  bool useGravity = false, isKinematic = false;
  int constraints = 0;
  bool operator==(const BodySettings&) const = default;
};

/// Physics state of one Rigidbody while it is enabled on an active object.
struct BodyEntry {
  PhysicsState* state = nullptr;
  uint64_t serial = 0;
  Rigidbody* rigidbody = nullptr;   // null once it left the world
  bool dirty = false;               // to be rebuilt at the next flush
  bool inWorld = false;
  bool wasActive = false;           // awake when the step began
  bool waiting = false;             // never built, and over this step's joins: its colliders wait too
  std::vector<ColliderEntry*> owned;    // every collider that moves with it
  std::vector<ColliderEntry*> members;  // compound children, by child index
  std::vector<ColliderEntry*> followers;  // triggers and meshes, each its own object
  btVector3 centerOfMass{0, 0, 0};  // in the object's frame (no scale)
  Vec3 builtScale;
  BodySettings applied;
  Vec3 preStepVelocity;             // for contacts' relative velocity
  PoseWatch watch;
  NativeTag tag;
  std::unique_ptr<btCollisionShape> shape;  // compound, or empty when no solid collider
  std::unique_ptr<btRigidBody> body;
};

/// One buffered contact start or end, by the colliders' serials (a < b).
struct ContactEvent {
  enum class Type { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Type type;
  uint64_t a, b;
  std::vector<ContactPoint> contacts;  // as seen from a; pointers filled at delivery
  Vec3 relativeVelocity;               // a's body minus b's
  Vec3 impulse;                        // on a
};

/// A pair of colliders touching after a step.
struct TouchingPair {
  uint64_t a, b;
  bool trigger;
  bool operator<(const TouchingPair& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return trigger < o.trigger;
  }
  bool operator==(const TouchingPair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

/// Pairs are made only between objects whose groups and masks agree, and never within one body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's narrow phase for one pair, skipped (and the pair's contacts let go) where the layer
/// matrix forbids it.
void filteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

struct PhysicsState {
  PhysicsState();
  ~PhysicsState();

  void createSimulation();
  void destroySimulation();

  ColliderEntry* addCollider(Collider& c);
  void removeCollider(ColliderEntry& e);
  BodyEntry* addBody(Rigidbody& rb);
  void removeBody(BodyEntry& b);
  void markDirty(ColliderEntry& e);
  void markDirty(BodyEntry& b);
  /// Marks every collider on `object` and below it for its owner to be worked out again.
  void markSubtree(const GameObject& object);

  /// Applies additions, removals and changes to the simulation.
  void flush();
  void detachFromOwner(ColliderEntry& e);
  void buildStatic(ColliderEntry& e);
  void rebuildBody(BodyEntry& b);
  bool buildShape(ColliderEntry& e, Vec3 scale);
  void removeObject(ColliderEntry& e);
  void removeBodyObjects(BodyEntry& b);
  void applySettings(BodyEntry& b);
  void placeFollowers(BodyEntry& b);
  void pushMovedTransforms();
  /// Wakes the bodies touching a static that moved this step.
  void wakeTouching();
  void applyPendingMotion();
  /// Whether the layer matrix lets these two colliders collide or trigger each other.
  bool layersMeet(const ColliderEntry& a, const ColliderEntry& b) const;
  /// Removes the contact points of pairs the matrix forbids from every manifold of a body made
  /// of several colliders (pairs of single colliders never get that far).
  void dropFilteredContacts();
  /// Works out the trigger pairs again at the poses the step ended with, so a trigger reports
  /// in the step that brought something into it.
  void retestTriggers();

  BodyEntry* findOwner(const Collider& c) const;
  ColliderEntry* findCollider(uint64_t serial) const;
  ColliderEntry* colliderOf(const btCollisionObject* object, int childIndex) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<Broadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<Simulation> dynamics;
  PairFilter filter;
  LayerMatrix layers;
  int triggers = 0;  // trigger objects in the simulation
  bool retesting = false;  // inside retestTriggers: the narrow phase takes trigger pairs
  btVector3 gravity{0, PhysicsWorld::kGravity, 0};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by serial
  std::vector<std::unique_ptr<BodyEntry>> bodies;         // by serial
  std::vector<ColliderEntry*> dirtyColliders;
  std::vector<BodyEntry*> dirtyBodies;
  std::vector<ColliderEntry*> movedStatics;
  // Statics that game code has moved (walkers): kept among the broadphase's moving boxes while
  // they stand still, so that they do not sink into the tree of the town's statics each time
  // they stop and climb out of it each time they go on, which reworks that whole tree.
  std::vector<ColliderEntry*> movers;
  // The transforms of objects with static colliders: each step reads only those that moved. A
  // transform stays in it until it moves with no static left on its object.
  TransformWatch staticWatch;
  std::vector<Transform*> movedTransforms;  // scratch for draining it
  // The entries built static on each object, so that a moved transform finds its statics
  // without searching its components. Checked when read; freed entries leave at the flush that
  // frees them.
  std::unordered_map<const GameObject*, std::vector<ColliderEntry*>> staticsOn;
  /// Puts a static that game code moved where it is now, awake for the step.
  void moveStatic(ColliderEntry& e);
  // Shapes replaced during a flush stay alive until it ends: a compound may still point at them.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<MeshData>> retiredMeshes;
  bool removals = false;       // entries left since the last flush
  int joinsLeft = PhysicsWorld::kJoinsPerStep;  // joinInTurn bodies that may still join this step
  // Bodies over a step's joins and the colliders that will be theirs, in the order they came;
  // still marked dirty, so they are listed once, and out of the way of flushes until their turn.
  std::vector<BodyEntry*> waitingBodies;
  std::vector<ColliderEntry*> waitingColliders;
  /// Marks the never-built joinInTurn bodies among `rebuild` beyond this step's joins as waiting.
  void holdOverJoins(const std::vector<BodyEntry*>& rebuild);
  bool resetWhenEmpty = false;  // a scene was unloaded: start the simulation afresh if nothing is left
  uint64_t nextSerial = 1;

  std::vector<TouchingPair> touching;  // after the last step, sorted
  std::vector<TouchingPair> scratch;
  std::vector<ContactEvent> events;
};

inline BodySettings settingsOf(const Rigidbody& rb) {
  return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

inline btTransform shifted(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

/// Builds a collider's frame in world space: its object's pose, moved by its centre (scaled).
btTransform colliderFrame(const Collider& c, Vec3 scale);
btTransform objectFrame(const GameObject& o);

}  // namespace engine::detail
