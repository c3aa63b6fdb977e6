/*
 * Holds the scene hierarchy and caches the world pose of its nodes. Pose setters end in moved(),
 * which marks the subtree stale and queues it in the watches that follow it; a world query goes
 * through fresh() into refresh(), which climbs to the nearest fresh ancestor and rebuilds
 * downwards. Transforms and watches refer to each other through slots of list indices, so both
 * sides must change together.
 */
#include "platform/core/object.h"

#include <atomic>
#include <cassert>

#include "platform/core/world.h"

namespace engine {

namespace {

// Versions come from one counter, so that a number is never reused by another transform.
// Atomic, so that an object made off the main thread cannot take a number twice.
std::atomic<uint64_t> nextVersion{1};

uint64_t newVersion() { return nextVersion.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

Transform::Transform() : version_(newVersion()) {}

Transform::~Transform() {
  while (!watches_.empty()) watches_.back().watch->leave(*this, watches_.size() - 1);
}

Transform* Transform::parent() const {
  GameObject* p = object_->parent();
  return p ? &p->transform() : nullptr;
}

// A second set before a read keeps the same version. That loses nothing, because version() itself
// refreshes the node, so a move after a read finds it fresh and takes a new number.
void Transform::moved() {
  if (stale_) return;  // its subtree is stale already and queued wherever it is watched
  stale_ = true;
  version_ = newVersion();
  for (WatchSlot& slot : watches_)
    if (slot.queuedAt == kNotQueued) {
      slot.queuedAt = slot.watch->queue_.size();
      slot.watch->queue_.push_back(this);
    }
  if (object_)
    for (GameObject* child : object_->children_) child->transform_.moved();
}

void Transform::refresh() const {
  // Same arithmetic as walking the chain each time, so cached and walked poses agree bit for bit.
  if (const Transform* p = parent()) {
    // Recurses up the chain until an ancestor is fresh, which also restores the rule that a fresh
    // node has fresh ancestors.
    const Transform& up = p->fresh();
    world_ = up.world_ * localMatrix();
    position_ = up.world_.transformPoint(localPosition_);
    rotation_ = (up.rotation_ * localRotation_).normalized();
    lossyScale_ = scale(up.lossyScale_, localScale_);
  } else {
    world_ = localMatrix();
    position_ = localPosition_;
    rotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  stale_ = false;
  inverseFresh_ = false;
}

const Mat4& Transform::worldToLocal() const {
  // Must come before the flag is tested, since refresh() is what clears inverseFresh_ after a
  // move.
  fresh();
  if (!inverseFresh_) {
    inverseWorld_ = world_.inverse();
    inverseFresh_ = true;
  }
  return inverseWorld_;
}

void Transform::setPosition(Vec3 world) {
  if (Transform* p = parent()) setLocalPosition(p->worldToLocal().transformPoint(world));
  else setLocalPosition(world);
}

void Transform::setRotation(Quat world) {
  // World is parent times local, so local is the parent's inverse times world; inverse() relies on
  // a unit parent rotation.
  if (Transform* p = parent()) setLocalRotation((p->rotation().inverse() * world).normalized());
  else setLocalRotation(world.normalized());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::euler(eulerDegrees);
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
  // With point (1, 0, 0) and position (3, 0, 0), a half turn about Y takes the offset (2, 0, 0) to
  // (-2, 0, 0), so the object lands at (-1, 0, 0).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::translate(Vec3 offset, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
  transform_.object_ = this;
}

void GameObject::makeWorldCurrent() const { world_->makeCurrent(); }

GameObject::~GameObject() {
  endLife();
  // Members are destroyed in reverse order of declaration, so transform_ goes before the
  // components do; their destructors find a null object_ instead of a half-destroyed owner.
  for (auto& c : components_) c->object_ = nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components of this object first, then the children, as the hierarchy reads.
  std::vector<Component*> mine;
  // Both lists are copied, so code run by activationChanged can add components or reparent
  // children without upsetting the loops. The pointers must still outlive them.
  for (auto& c : components_) mine.push_back(c.get());
  for (Component* c : mine) world_->activationChanged(*c);
  std::vector<GameObject*> kids = children_;
  for (GameObject* child : kids) child->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
  // Read before relinking, as these queries would otherwise answer for the new parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 lossy = transform_.lossyScale();
  auto& oldSiblings = parent_ ? parent_->children_ : world_->roots_;
  std::erase(oldSiblings, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  transform_.moved();
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    // Lossy 6 under a parent scaled 2 becomes local 3; a parent scale of 0 cannot be divided out,
    // so the lossy value is used as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale({div(lossy.x, parentScale.x), div(lossy.y, parentScale.y), div(lossy.z, parentScale.z)});
  }
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Takes the first live child of that name at each level and does not backtrack: with two children
// named Panel, only the first is searched for Button. An empty path gives the object itself.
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
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->componentAttached(c);
  return c;
}

TransformWatch::~TransformWatch() {
  while (!members_.empty()) remove(*members_.back());
}

bool TransformWatch::contains(const Transform& t) const {
  for (const Transform::WatchSlot& slot : t.watches_)
    if (slot.watch == this) return true;
  return false;
}

void TransformWatch::add(Transform& t) {
  if (contains(t)) return;
  // Fresh now, so that its next move reaches this watch (marking stops at stale nodes).
  t.fresh();
  t.watches_.push_back({this, Transform::kNotQueued, members_.size()});
  members_.push_back(&t);
}

void TransformWatch::remove(Transform& t) {
  for (size_t i = 0; i < t.watches_.size(); ++i)
    if (t.watches_[i].watch == this) return leave(t, i);
}

void TransformWatch::leave(Transform& t, size_t slotIndex) {
  Transform::WatchSlot slot = t.watches_[slotIndex];
  t.watches_.erase(t.watches_.begin() + static_cast<std::ptrdiff_t>(slotIndex));
  // Nulled rather than erased, so the indices other transforms hold into queue_ stay right;
  // drain() drops the nulls.
  if (slot.queuedAt != Transform::kNotQueued) queue_[slot.queuedAt] = nullptr;
  Transform* last = members_.back();
  // Fills the gap with the last member: when A leaves A, B, C the list becomes C, B and C's
  // memberAt changes from 2 to 0.
  members_[slot.memberAt] = last;
  members_.pop_back();
  if (last != &t)
    for (Transform::WatchSlot& s : last->watches_)
      if (s.watch == this) s.memberAt = slot.memberAt;
}

void TransformWatch::drain(std::vector<Transform*>& out) {
  out.clear();
  out.swap(queue_);
  std::erase(out, nullptr);
  // The stored indices refer to the list just swapped out, so they are reset; an old one would
  // stop the next move from being queued and make leave() write to the wrong entry.
  for (Transform* t : out) {
    for (Transform::WatchSlot& slot : t->watches_)
      if (slot.watch == this) slot.queuedAt = Transform::kNotQueued;
    // Fresh again, so that its next move is queued here once more.
    t->fresh();
  }
}

}  // namespace engine
