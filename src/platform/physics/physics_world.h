#pragma once

#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"

namespace engine {

namespace detail {
struct PhysicsState;
}

/// Every layer, for a ray cast's mask (bit n stands for GameObject::layer n).
inline constexpr int kAllLayers = ~0;

enum class TriggerHits { Ignore, Hit };

/// What a ray cast found.
struct RaycastHit {
  Vec3 point;                      // world space
  Vec3 normal;                     // unit, the surface's outward normal
  float distance = 0;              // metres from the ray's origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with; null when static

  GameObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->gameObject().transform(); }
};

/// The rigid-body world, stepped once per physics step (0.02 s of game time). A step pushes the
/// poses of objects that game code moved, steps the simulation once, writes the moving bodies'
/// poses into their transforms, then calls the contact hooks for contacts that started or ended.
/// Contact rules: a collision needs a non-kinematic body on one side; a trigger contact needs a
/// body (kinematic or not) on one side. The hooks go to the enabled components of the collider's
/// object and, when it differs, of its body's object. Changes that hooks make to bodies and
/// colliders take effect from the next step or query.
class PhysicsWorld : public System {
 public:
  static constexpr float kGravity = -9.81f;       // m/s2 along Y
  static constexpr float kContactSlop = 0.005f;   // metres: closer than this counts as touching
  static constexpr float kMaxRayLength = 10000;   // metres; longer rays are cut to this
  // Bodies marked Rigidbody::joinInTurn that join the simulation in one physics step; more wait
  // for the next steps. Joining costs several times what a step of the body costs later (its
  // first pairs, contacts and their calls), so a crowd knocked at once is spread over steps.
  static constexpr int kJoinsPerStep = 250;

  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  /// The closest hit along the ray within `maxDistance` on the layers of `layerMask`; triggers
  /// are ignored unless asked for. Sees colliders as of the last step, plus those added since.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
               TriggerHits triggers = TriggerHits::Ignore);
  /// Every collider the ray crosses, each once (its nearest hit), nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask = kAllLayers,
                                     TriggerHits triggers = TriggerHits::Ignore);
  /// As raycastAll, against the world exactly as the last step left it: colliders added or
  /// rebuilt since are not seen yet and removed ones are skipped. It changes nothing, so code
  /// that only looks (a camera) cannot change in which batches later changes reach the
  /// simulation, and with that the order of its contacts.
  std::vector<RaycastHit> raycastAllAsStepped(Vec3 origin, Vec3 direction, float maxDistance,
                                              int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Ignore);

  /// Every collider that a sphere, or a box turned by `rotation`, overlaps or touches, on the
  /// layers of `layerMask`, each once, in the order they joined the world. Sees colliders as
  /// of the last step, plus those added since, like the ray casts.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                       TriggerHits triggers = TriggerHits::Ignore);
  std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(),
                                    int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Ignore);
  /// The first collider a sphere of `radius` meets moving from `origin` along `direction`
  /// for up to `maxDistance`; `hit.distance` is how far the centre got. A collider the sphere
  /// already overlaps at the origin is the hit, at distance 0 (its normal then means nothing).
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                  TriggerHits triggers = TriggerHits::Ignore);

  /// Whether colliders on layers `a` and `b` (0..31) collide with and trigger each other. Every
  /// pair does until set otherwise; the setting is the world's and stays across scene loads.
  /// It holds from the next step, for bodies already in the world too. False, and nothing
  /// changes, for a layer outside 0..31. Queries take their own layer masks instead.
  bool setLayerCollision(int a, int b, bool collide);
  bool layerCollision(int a, int b) const;
  /// The layers that colliders on `layer` meet, bit n for layer n.
  int layerCollisionMask(int layer) const;
  /// Every pair of layers collides again.
  void resetLayerCollisions();

  void fixedStep(World& world, float dt) override;
  void sceneUnloading(World& world) override;
  void sceneLoaded(World& world) override;

  /// The parts of fixedStep, in order; public for benchmarks and tools.
  /// Builds what was added or changed and pushes moved transforms, forces and velocities.
  void syncToSimulation();
  /// Steps the simulation by `dt` seconds in one step.
  void simulate(float dt);
  /// Writes moving bodies' poses into their transforms.
  void syncFromSimulation();
  /// Compares the touching pairs with the previous step's; buffers starts and ends.
  void findContacts();
  /// Calls the contact hooks for what findContacts buffered.
  void dispatchContacts();

  struct Counts {
    int bodies = 0;           // rigid bodies in the world
    int staticColliders = 0;
    int manifolds = 0;        // pairs the simulation is tracking
    int touchingPairs = 0;    // collider pairs touching after the last step
  };
  Counts counts() const;

  /// The Bullet objects, for the engine's own sources and benchmarks only.
  detail::PhysicsState& native() { return *state_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<detail::PhysicsState> state_;
};

}  // namespace engine
