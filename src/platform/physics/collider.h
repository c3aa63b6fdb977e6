#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderEntry;
struct PhysicsState;
}

/// A shape that takes part in physics. Without a Rigidbody on its object or above it, the
/// collider is static; with one, it moves with the nearest such body. A hidden object or a
/// disabled collider is out of the world until shown or enabled again. Shapes follow the
/// object's lossy scale. Shape settings are applied by their setters (nothing is polled).
class Collider : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule, Mesh };

  ~Collider() override;

  Kind kind() const { return kind_; }
  /// A trigger reports what enters it and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// The body this collider moves with: the nearest enabled Rigidbody on its object or an
  /// ancestor; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// How many times the collider has been switched on (enabled with its object shown). Contacts
  /// made while it stays on share one number, so one swing of a hit box is told from the next.
  int timesEnabled() const { return timesEnabled_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  /// A copy has the settings and none of the physics state; it joins the world when enabled.
  Collider(const Collider& other) : Component(other), kind_(other.kind_), isTrigger_(other.isTrigger_) {}
  /// The shape settings changed: rebuild before the next step or query.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsState;
  Kind kind_;
  bool isTrigger_ = false;
  int timesEnabled_ = 0;
  detail::ColliderEntry* entry_ = nullptr;  // set while in the physics world
};

/// An axis-aligned box in the object's frame.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  BoxCollider(const BoxCollider&) = default;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  /// Full edge lengths before scale, metres.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 private:
  Vec3 center_;
  Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  SphereCollider(const SphereCollider&) = default;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  /// Metres before scale; the largest axis of the scale applies.
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  Vec3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  CapsuleCollider(const CapsuleCollider&) = default;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Total length along the axis, caps included, metres before scale.
  float height() const { return height_; }
  void setHeight(float height);
  /// The axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int axis);

 private:
  Vec3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

/// Triangles in the object's frame, shared by the copies of a template.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

/// A triangle mesh. On a rigid body it moves with the body but pushes as an immovable shape
/// (a dynamic body takes its mass and collisions from its other colliders).
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Kind::Mesh) {}
  MeshCollider(const MeshCollider&) = default;

  /// Sets the triangles; false (and an empty collider, with a log line) when an index is out of
  /// range or the count of indices is not a multiple of three.
  bool setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  void setMesh(std::shared_ptr<const TriangleMesh> mesh);
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  /// Takes the triangles of the mesh library's mesh called `name` (none for an unknown name).
  void setMeshName(std::string name);
  std::string meshName() const { return meshName_; }

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
  std::string meshName_;  // the library mesh the triangles came from; empty when set directly
};

/// One point where two colliders touch, as seen from the collider that receives it.
struct ContactPoint {
  Vec3 point;          // world space, metres
  Vec3 normal;         // unit, from the other collider towards this one
  float separation;    // metres; negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A contact as one side receives it. Transient: do not keep it, or pointers from it, beyond
/// the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiving side's collider
  Rigidbody* rigidbody = nullptr;    // the body the other collider moves with; null when static
  std::vector<ContactPoint> contacts;  // empty when the contact ends
  Vec3 relativeVelocity;               // m/s, this side's body minus the other's, before the step
  Vec3 impulse;                        // N s the step's contact pushed this side with

  /// The other collider's object (its tag and layer are the collider's own).
  GameObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->gameObject().transform(); }
};

}  // namespace engine
