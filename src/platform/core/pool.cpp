/*
 * Reuses hidden copies of a template instead of destroying and remaking them. take() pops the
 * parked list, falling back to make(), then places and shows the copy; giveBack() hides it,
 * cancels its delayed calls and parks it again.
 */
#include "platform/core/pool.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

namespace {

void cancelDelayedCalls(Scheduler& scheduler, const GameObject& object) {
  for (const auto& c : object.components()) scheduler.cancelInvoke(*c);
  for (const GameObject* child : object.children()) cancelDelayedCalls(scheduler, *child);
}

}  // namespace

Pool::Pool(World& world, const GameObject& prefab, GameObject* parent)
    : world_(world), prefab_(const_cast<GameObject*>(&prefab)), parent_(parent), underParent_(parent != nullptr) {}

GameObject* Pool::make() {
  GameObject* prefab = prefab_.get();
  GameObject* parent = parent_.get();
  // A parent that was asked for and has gone gives null, rather than copies at the top of the
  // hierarchy.
  if (!prefab || (underParent_ && !parent)) return nullptr;
  GameObject& copy = world_.instantiate(*prefab, parent);
  copy.pool_ = this;
  return &copy;
}

GameObject* Pool::take(Vec3 position, Quat rotation) {
  GameObject* copy = nullptr;
  while (!copy && !parked_.empty()) {
    copy = parked_.back().get();  // null when destroyed while parked
    parked_.pop_back();
  }
  if (!copy) copy = make();
  if (!copy) return nullptr;
  copy->parked_ = false;
  Transform& t = copy->transform();
  t.setPosition(position);
  t.setRotation(rotation);
  // At the top no parent scale applies, so the template's whole world scale is used.
  if (const GameObject* prefab = prefab_.get())
    t.setLocalScale(underParent_ ? prefab->transform().localScale() : prefab->transform().lossyScale());
  // Shown last, so that onEnable sees the final pose.
  copy->setActive(true);
  return copy;
}

void Pool::giveBack(GameObject& copy) {
  if (copy.pool_ != this) {
    world_.log().write("pool", "object '" + copy.name + "' was not made by this pool; left as it is");
    return;
  }
  // Parking a copy twice would let two takes hand out the same object.
  if (copy.parked_ || copy.isDestroyed()) return;
  copy.setActive(false);
  cancelDelayedCalls(world_.scheduler(), copy);
  copy.parked_ = true;
  parked_.push_back(&copy);
}

void Pool::prewarm(size_t count) {
  while (parked_.size() < count) {
    GameObject* copy = make();
    if (!copy) return;
    copy->setActive(false);
    copy->parked_ = true;
    parked_.push_back(copy);
  }
}

void Pool::clear() {
  for (auto& ref : parked_)
    if (GameObject* copy = ref.get()) world_.destroy(*copy);
  parked_.clear();
}

}  // namespace engine
