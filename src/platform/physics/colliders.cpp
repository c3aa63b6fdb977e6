/*
 * Feeds collider components into the physics state and turns them into Bullet shapes. Setters
 * store a value and end in shapeChanged, which flags the collider's entry but builds nothing.
 * buildShape later bakes the component's dimensions and the object's world scale into a shape,
 * while colliderFrame gives the matching pose without scale. The entry obtained in onEnable and
 * handed back in onDisable links the two halves; without it a setter just stores. The
 * registrations at the end route property writes through the same setters.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/class_info.h"
#include "platform/graphics/mesh.h"
#include "platform/physics/physics_native.h"
#include "platform/core/world.h"

namespace engine {

Collider::~Collider() {
  // Only the world's teardown frees a collider without onDisable; the entry must not point here.
  if (entry_) {
    // The entry outlives this object, and a null collider is how contact handling recognises a
    // dead one.
    entry_->collider = nullptr;
    entry_->state->removals = true;
  }
}

void Collider::onEnable() {
  // Counted before the early return, so a call that finds an entry already there still counts.
  ++timesEnabled_;
  if (entry_) return;
  // Without a PhysicsWorld the entry stays null and the collider takes no part.
  if (auto* physics = world().system<PhysicsWorld>()) entry_ = physics->state_->addCollider(*this);
}

void Collider::onDisable() {
  if (!entry_) return;
  entry_->state->removeCollider(*entry_);
  // Cleared so that the destructor leaves the entry alone and the next onEnable asks for a new
  // one.
  entry_ = nullptr;
}

void Collider::setTrigger(bool trigger) {
  // An unchanged flag costs no rebuild; the dimension setters below make no such test.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (!entry_) return;
  entry_->shapeStale = true;
  entry_->state->markDirty(*entry_);
}

// The recorded owner counts only while the entry is clean and has a role. Otherwise the walk
// starts at the collider's own object, so the nearest active body wins over one higher up.
Rigidbody* Collider::attachedRigidbody() const {
  if (entry_ && !entry_->dirty && entry_->role != detail::Role::None)
    return entry_->owner ? entry_->owner->rigidbody : nullptr;
  // Not worked out yet: the body it will join.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (Rigidbody* rb : o->getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void BoxCollider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

void SphereCollider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // buildShape uses this as an axis index (0 x, 1 y, 2 z), so -1 becomes 0 and 5 becomes 2.
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

// Checks the indices before Bullet can read vertices through them: with 4 vertices, index 4 is
// refused. An empty index list passes and returns true, though buildShape then makes no shape.
bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  std::string problem;
  if (indices.size() % 3 != 0) problem = std::to_string(indices.size()) + " indices is not a whole number of triangles";
  // Stops at the first bad index, and is skipped when the count was already wrong.
  for (size_t i = 0; problem.empty() && i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
      problem = "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is outside the " +
                std::to_string(vertices.size()) + " vertices";
  if (!problem.empty()) {
    world().log().write("physics", "mesh collider on '" + gameObject().path() + "': " + problem);
    // A refused mesh also drops the previous one, so the old shape does not linger.
    setMesh(nullptr);
    return false;
  }
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  setMesh(std::move(mesh));
  return true;
}

void MeshCollider::setMeshName(std::string name) {
  std::shared_ptr<TriangleMesh> triangles;
  // A name the library lacks leaves the triangles null, which clears the collision mesh; the name
  // is stored all the same.
  if (auto mesh = MeshLibrary::global().get(name)) {
    triangles = std::make_shared<TriangleMesh>();
    triangles->vertices = mesh->positions;
    triangles->indices.assign(mesh->indices.begin(), mesh->indices.end());
  }
  setMesh(std::move(triangles));
  meshName_ = std::move(name);
}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

namespace detail {

namespace {

Vec3 centerOf(const Collider& c) {
  switch (c.kind()) {
    case Collider::Kind::Box: return static_cast<const BoxCollider&>(c).center();
    case Collider::Kind::Sphere: return static_cast<const SphereCollider&>(c).center();
    case Collider::Kind::Capsule: return static_cast<const CapsuleCollider&>(c).center();
    case Collider::Kind::Mesh: break;
  }
  return {};
}

float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

// Rotation and position without scale, which goes into the shapes instead. A quaternion shorter
// than about 1e-6 cannot be normalized, so identity replaces it.
btTransform objectFrame(const GameObject& o) {
  const Transform& t = o.transform();
  btQuaternion q = toBt(t.rotation());
  if (q.length2() < 1e-12f) q = btQuaternion::getIdentity();
  return btTransform(q.normalized(), toBt(t.position()));
}

btTransform colliderFrame(const Collider& c, Vec3 lossy) {
  btTransform frame = objectFrame(c.gameObject());
  // The signed scale applies here: centre (1, 0, 0) under scale (-2, 1, 1) lands at (-2, 0, 0)
  // before the object's rotation.
  frame.setOrigin(frame(toBt(scale(centerOf(c), lossy))));
  return frame;
}

// Old shapes are retired, not destroyed, because a collision object or compound may still hold
// their raw pointers. Returns false, with no shape, for a mesh without triangles; the stale flag
// is already cleared then, so a new mesh or scale is needed to try again.
bool PhysicsState::buildShape(ColliderEntry& e, Vec3 lossy) {
  if (e.shape) retiredShapes.push_back(std::move(e.shape));
  if (e.mesh) retiredMeshes.push_back(std::move(e.mesh));
  e.builtScale = lossy;
  e.shapeStale = false;
  const Collider& c = *e.collider;
  Vec3 s{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  switch (c.kind()) {
    case Collider::Kind::Box: {
      Vec3 size = static_cast<const BoxCollider&>(c).size();
      // Bullet wants positive half extents: size (2, 1, 1) under scale (-3, 1, 1) gives (3, 0.5,
      // 0.5).
      Vec3 half = scale(Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, s) * 0.5f;
      e.shape = std::make_unique<btBoxShape>(toBt(half));
      break;
    }
    case Collider::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 under (1, 2, 3)
      // becomes 1.5.
      float r = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
      e.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = cap.direction();
      // Bullet's capsule height excludes the caps. With radius 0.5, height 2, direction 1 and
      // scale (1, 3, 2), the radius becomes 1 and the cylinder 2 * 3 - 2 * 1 = 4. Too small a
      // height leaves a cylinder of 0, which is a sphere.
      float across = std::max(component(s, (axis + 1) % 3), component(s, (axis + 2) % 3));
      float r = std::fabs(cap.radius()) * across;
      float cylinder = std::max(0.0f, std::fabs(cap.height()) * component(s, axis) - 2 * r);
      if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case Collider::Kind::Mesh: {
      const auto& source = static_cast<const MeshCollider&>(c).mesh();
      if (!source || source->indices.empty()) return false;
      auto mesh = std::make_unique<MeshData>();
      mesh->vertices.reserve(source->vertices.size() * 3);
      for (Vec3 v : source->vertices) {
        // Signed scale, so a negative axis mirrors the mesh.
        Vec3 scaled = scale(v, lossy);
        mesh->vertices.insert(mesh->vertices.end(), {scaled.x, scaled.y, scaled.z});
      }
      mesh->indices = source->indices;
      // Bullet keeps pointers into these vectors, not copies. They must not be resized afterwards
      // and must live as long as the shape, hence e.mesh.
      mesh->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(source->vertices.size()), mesh->vertices.data(), 3 * static_cast<int>(sizeof(float)));
      e.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
      e.mesh = std::move(mesh);
      break;
    }
  }
  return true;
}

}  // namespace detail

namespace {

template <class T>
ClassInfo colliderTable(const char* name, std::vector<FieldInfo> fields) {
  ClassInfo info = ClassBuilder<T>(name).template inherits<Collider>().build();
  // An initializer list yields const elements, so the fields arrive as a vector, whose elements
  // can be moved.
  for (auto& f : fields) info.fields.push_back(std::move(f));
  return info;
}

const Registration<Collider> kCollider([] {
  ClassInfo info = ClassBuilder<Collider>("Collider").build();
  info.fields.push_back(propertyField("isTrigger", &Collider::isTrigger, &Collider::setTrigger));
  return info;
});

const Registration<BoxCollider> kBox([] {
  return colliderTable<BoxCollider>("BoxCollider",
                                    {propertyField("center", &BoxCollider::center, &BoxCollider::setCenter),
                                     propertyField("size", &BoxCollider::size, &BoxCollider::setSize)});
});

const Registration<SphereCollider> kSphere([] {
  return colliderTable<SphereCollider>("SphereCollider",
                                       {propertyField("center", &SphereCollider::center, &SphereCollider::setCenter),
                                        propertyField("radius", &SphereCollider::radius, &SphereCollider::setRadius)});
});

const Registration<CapsuleCollider> kCapsule([] {
  return colliderTable<CapsuleCollider>(
      "CapsuleCollider", {propertyField("center", &CapsuleCollider::center, &CapsuleCollider::setCenter),
                          propertyField("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius),
                          propertyField("height", &CapsuleCollider::height, &CapsuleCollider::setHeight),
                          propertyField("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)});
});

const Registration<MeshCollider> kMesh([] {
  FieldInfo meshName = propertyField("meshName", &MeshCollider::meshName, &MeshCollider::setMeshName);
  // Marks the string as the name of a mesh.
  meshName.names = NameKind::Mesh;
  return colliderTable<MeshCollider>("MeshCollider", {std::move(meshName)});
});

}  // namespace

}  // namespace engine
