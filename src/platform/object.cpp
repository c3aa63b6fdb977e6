/*
 * Keeps the object tree and derives world placement from it. Transforms work from local values and
 * climb the parents on each call, so a world read costs more the deeper the object lies; world
 * setters convert through the parent and end in the local setters. Changes to the active flag or
 * the parent both end in refreshActive, which reports affected components to the world.
 */
#include "platform/object.h"

#include <cassert>

#include "platform/world.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = object_->parent();
  return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
  Mat4 local = localMatrix();
  if (Transform* p = parent()) return p->localToWorld() * local;
  return local;
}

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->localToWorld().transformPoint(localPosition_);
  return localPosition_;
}

void Transform::setPosition(Vec3 world) {
  if (Transform* p = parent()) setLocalPosition(p->localToWorld().inverse().transformPoint(world));
  else setLocalPosition(world);
}

Quat Transform::rotation() const {
  if (Transform* p = parent()) return (p->rotation() * localRotation_).normalized();
  return localRotation_;
}

void Transform::setRotation(Quat world) {
  if (Transform* p = parent()) setLocalRotation((p->rotation().inverse() * world).normalized());
  else setLocalRotation(world.normalized());
}

Vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return scale(p->lossyScale(), localScale_);
  return localScale_;
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) setLocalRotation((localRotation_ * r).normalized());
  else setRotation(r * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat r = Quat::angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation((localRotation_ * r).normalized());
  else setRotation(r * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = Quat::angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // Below a millionth of a metre there is no usable direction, so the rotation stays. A mover that
  // made no step relies on this.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::translate(Vec3 offset, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
  transform_.object_ = this;
}

GameObject::~GameObject() {
  endLife();
  // The components are destroyed after this body, and must not reach back to an object already
  // half gone.
  for (auto& c : components_) c->object_ = nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // If this object's result is unchanged, so is that of everything below it, and the walk can
  // stop.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components of this object first, then the children, as the hierarchy reads.
  std::vector<Component*> mine;
  // Both loops walk copies, because a callback that attaches a component or moves a child would
  // invalidate iterators into the real lists.
  for (auto& c : components_) mine.push_back(c.get());
  for (Component* c : mine) world_->activationChanged(*c);
  std::vector<GameObject*> kids = children_;
  for (GameObject* child : kids) child->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
  // World values are read before relinking, since they are computed through the old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 lossy = transform_.lossyScale();
  auto& oldSiblings = parent_ ? parent_->children_ : world_->roots_;
  std::erase(oldSiblings, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5; under a parent scale of 0
    // the world value is kept as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale({div(lossy.x, parentScale.x), div(lossy.y, parentScale.y), div(lossy.z, parentScale.z)});
  }
  // Comes last, so that components switched on or off by the move see the new parent and
  // placement.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Follows names separated by slashes, taking the first match at each level without going back to
// try a later sibling of the same name. Children waiting to be destroyed are passed over. An empty
// path gives the object itself, a missing name null.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : at->children_)
      if (child->name == part && !child->destroyPending_) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::dontDestroyOnLoad() {
  if (parent_) setParent(nullptr);
  persistent_ = true;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set and the component stored before the world hears of it, so that its handler
  // finds it fully attached.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->componentAttached(c);
  return c;
}

}  // namespace engine
