// The world's objects: making, copying, finding and destroying them, and the component
// lifecycle that follows from it.
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

#include "platform/core/class_info.h"

namespace engine {

GameObject& World::createObject(std::string name, GameObject* parent) {
  makeCurrent();  // the object takes its handle from this world
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  // Remembering the index lets freeObject find the owning pointer without a search; it has to be
  // updated whenever the object moves within objects_.
  o.slot_ = objects_.size() - 1;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&o);
  }
  return o;
}

// Copies depth first, recording each original object and component with its copy in `map`, and the
// new components in `made`. Nothing is woken here and copied fields may still refer to the
// originals; spawn finishes both once the whole subtree exists.
GameObject& World::copySubtree(const GameObject& original, GameObject* parent, std::unordered_map<void*, void*>& map,
                               std::vector<Component*>& made) {
  GameObject& copy = createObject(original.name, parent);
  map[const_cast<GameObject*>(&original)] = &copy;
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.transform_.setLocalPosition(original.transform_.localPosition());
  copy.transform_.setLocalRotation(original.transform_.localRotation());
  copy.transform_.setLocalScale(original.transform_.localScale());
  copy.activeSelf_ = original.activeSelf_;
  // Replaces the value createObject took from the parent alone: under an active parent, a copy
  // whose own flag is off is still inactive. The parent's flag is already final because parents
  // are copied before their children.
  copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  for (const auto& c : original.components_) {
    if (c->destroyPending_) continue;
    const ClassInfo* info = ClassRegistry::get().of(*c);
    // A component without a clone function is logged and left out, and the rest of the copy goes
    // on.
    if (!info || !info->clone) {
      log_.write("world", "cannot copy a component of object '" + original.name + "': its class has no copy");
      continue;
    }
    std::unique_ptr<Component> clone = info->clone(*c);
    clone->object_ = &copy;
    map[c.get()] = clone.get();
    made.push_back(clone.get());
    copy.components_.push_back(std::move(clone));
  }
  for (const GameObject* child : original.children_)
    if (!child->destroyPending_) copySubtree(*child, &copy, map, made);
  return copy;
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
  // Position and rotation matter only without a parent; under one, the copy keeps the original's
  // local transform.
  return spawn(original, parent, original.transform().position(), original.transform().rotation());
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
  return spawn(original, nullptr, position, rotation);
}

// The order matters: copy everything, place the copy, redirect its references, then attach the
// components. Attaching may run awake at once, and awake must find the final position and
// references that point into the copy.
GameObject& World::spawn(const GameObject& original, GameObject* parent, Vec3 position, Quat rotation) {
  std::unordered_map<void*, void*> map;
  std::vector<Component*> made;
  GameObject& copy = copySubtree(original, parent, map, made);
  if (!parent) {
    // A top-level copy stands where it was asked to, before anything of it wakes.
    copy.transform_.setLocalPosition(position);
    copy.transform_.setLocalRotation(rotation);
    copy.transform_.setLocalScale(original.transform().lossyScale());
  }
  RefRemap remap = [&map](void* p) -> void* {
    auto it = map.find(p);
    // Pointers to things outside the copied subtree are not in the map and stay as they are.
    return it == map.end() ? p : it->second;
  };
  for (Component* c : made)
    if (const ClassInfo* info = ClassRegistry::get().of(*c))
      for (const FieldInfo& f : info->fields)
        if (f.remap) f.remap(*c, remap);
  for (Component* c : made) componentAttached(*c);
  return copy;
}

// The order number fixes the component's place in hook passes and in destruction, and keeps it out
// of a pass already running. A class without registered info is treated as overriding all hooks,
// which may cost empty calls but misses none.
void World::componentAttached(Component& c) {
  c.order_ = nextOrder_++;
  if (c.hooks_ & kHooksUnknown) {
    const ClassInfo* info = ClassRegistry::get().of(c);
    c.hooks_ = info ? info->hooks : uint8_t{kAllHooks};
  }
  if (buildDepth_ > 0) buildQueue_.push_back(&c);
  else wake(c);
}

// Runs awake at most once, and only on an active object; otherwise activationChanged tries again
// when the object is shown. The flag is set before the call so that a change made inside awake
// cannot run it a second time. A disabled component is still awoken, but does not go live.
void World::wake(Component& c) {
  if (c.awoken_ || c.destroyPending_ || !c.object_->activeInHierarchy()) return;
  c.awoken_ = true;
  makeCurrent();
  c.awake();
  refreshLive(c);
}

// Compares the state the flags call for with the current one and acts only on a change, so
// repeated calls are harmless. `live_` is updated before onEnable or onDisable runs, so a nested
// change made by the hook starts from the new state.
void World::refreshLive(Component& c) {
  bool shouldLive = c.awoken_ && c.enabled_ && !c.destroyPending_ && c.object_->activeInHierarchy();
  if (shouldLive == c.live_) return;
  c.live_ = shouldLive;
  if (shouldLive) {
    joinHooks(c);
    c.onEnable();
    // Start waits for the next startPending, which skips entries that are no longer live or
    // already started, so a component queued twice starts once.
    if (!c.started_) pendingStart_.push_back(&c);
  } else {
    leaveHooks(c);
    c.onDisable();
  }
}

void World::joinHooks(Component& c) {
  if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.add(c, c.order_);
  if (c.hooks_ & kHookUpdate) updates_.add(c, c.order_);
  if (c.hooks_ & kHookLateUpdate) lateUpdates_.add(c, c.order_);
}

// Entries are removed by order number, so `order_` must not change while the component is in a
// list.
void World::leaveHooks(Component& c) {
  if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.remove(c.order_);
  if (c.hooks_ & kHookUpdate) updates_.remove(c.order_);
  if (c.hooks_ & kHookLateUpdate) lateUpdates_.remove(c.order_);
}

void World::activationChanged(Component& c) {
  if (buildDepth_ > 0 && !c.awoken_) return;  // woken with the rest of the scene
  // Hiding the object stops the component's scheduled work; disabling just the component does not.
  if (!c.object_->activeInHierarchy()) scheduler_.stopAll(c);
  if (!c.awoken_) wake(c);
  else refreshLive(c);
}

void World::beginBuild() {
  makeCurrent();
  ++buildDepth_;
}

void World::endBuild() {
  assert(buildDepth_ > 0);
  // Builds may nest; only the outermost end wakes the queue.
  if (--buildDepth_ > 0) return;
  // Wake in hierarchy order: the object's components, then its children.
  std::unordered_set<Component*> queued(buildQueue_.begin(), buildQueue_.end());
  buildQueue_.clear();
  // The order is collected before anything wakes, because awake may create objects and so change
  // the lists being walked.
  std::vector<Component*> order;
  forEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (queued.count(c.get())) order.push_back(c.get());
  });
  for (Component* c : order)
    if (!c->destroyPending_) wake(*c);
}

// Only marks and queues; flushDestroyed does the freeing. The checks keep anything from being
// queued twice, which would run its onDestroy twice: a component destroyed on its own earlier is
// already in the list.
void World::markDestroyed(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  doomedObjects_.push_back(&object);
  for (auto& c : object.components_) {
    if (c->destroyPending_) continue;
    c->destroyPending_ = true;
    doomedComponents_.push_back(c.get());
  }
  for (GameObject* child : object.children_) markDestroyed(*child);
}

void World::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  markDestroyed(object);
  // During a frame the object stays allocated until the flush, so running hooks can finish with
  // it. Between frames it is gone when this returns.
  if (!inFrame_) flushDestroyed();
}

void World::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  doomedComponents_.push_back(&component);
  if (!inFrame_) flushDestroyed();
}

void World::flushDestroyed() {
  // Only what was marked is visited. Hooks may destroy more: that is flushed in another round.
  while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
    // The lists are swapped out so that whatever the hooks destroy collects in the emptied members
    // for the next round.
    std::vector<Component*> dying;
    dying.swap(doomedComponents_);
    std::vector<GameObject*> goners;
    goners.swap(doomedObjects_);
    // Hooks first, on everything marked, in the order the components were attached; then free.
    std::sort(dying.begin(), dying.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : dying) {
      // Only a live component gets onDisable, and only an awoken one gets onDestroy, so a
      // component on an object that was never active gets neither.
      if (c->live_) {
        c->live_ = false;
        leaveHooks(*c);
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
      scheduler_.stopAll(*c);
    }
    for (GameObject* o : goners) {
      // Tells objects freed in this round from those a hook has just marked, which have only
      // `destroyPending_` set and wait for the next round.
      o->freeing_ = true;
      // Components that hooks attached to a dying object go with it, without hooks.
      for (auto& c : o->components_) {
        if (c->live_) {
          c->live_ = false;
          leaveHooks(*c);
        }
        c->destroyPending_ = true;
      }
    }
    // Both queues hold plain pointers, so marked components must leave them before their memory is
    // freed.
    auto marked = [](Component* c) { return c->destroyPending_; };
    if (!pendingStart_.empty()) std::erase_if(pendingStart_, marked);
    if (!buildQueue_.empty()) std::erase_if(buildQueue_, marked);
    for (Component* c : dying) {
      GameObject& owner = *c->object_;
      if (owner.freeing_) continue;  // freed with its object
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    // Unlinking comes before freeing. A surviving parent drops the child from its list, a parent
    // going in the same round needs no update, and the roots are scanned only if a root is among
    // the dying.
    bool rootGone = false;
    for (GameObject* o : goners) {
      if (!o->parent_) rootGone = true;
      else if (!o->parent_->freeing_) std::erase(o->parent_->children_, o);
      for (GameObject* child : o->children_) {
        if (child->freeing_) continue;
        // Made under a dying object by a hook: destroyed in the next round, as a root.
        child->parent_ = nullptr;
        roots_.push_back(child);
        markDestroyed(*child);
      }
    }
    if (rootGone) std::erase_if(roots_, [](GameObject* o) { return o->freeing_; });
    for (GameObject* o : goners) freeObject(*o);
  }
}

// Fills the gap with the last object instead of shifting the rest: with five objects, freeing slot
// 1 moves the object from slot 4 there and sets its slot to 1. The object's destructor runs on
// return, when the list is consistent again.
void World::freeObject(GameObject& object) {
  size_t slot = object.slot_;
  assert(objects_[slot].get() == &object);
  std::unique_ptr<GameObject> gone = std::move(objects_[slot]);
  if (slot + 1 < objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
}

// For "Canvas/Panel/Button", roots named "Canvas" are tried in turn and asked for "Panel/Button".
// A hidden match does not end the search, so a later root of the same name can still answer.
GameObject* World::find(std::string_view path, bool includeHidden) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name != first || root->destroyPending_) continue;
    GameObject* found = slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
    if (found && (includeHidden || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

// Skips a marked object with its whole subtree but visits hidden ones, so callers filter those
// themselves. `fn` must not add or remove siblings of the object it is given, since the loop over
// them is still running.
void World::walk(GameObject& object, const std::function<void(GameObject&)>& fn) {
  if (object.destroyPending_) return;
  fn(object);
  for (GameObject* child : object.children_) walk(*child, fn);
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  for (GameObject* root : roots_) walk(*root, fn);
}

GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    // The walk cannot stop early, so `found` guards the first match while the remaining objects
    // pass without effect.
    if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag == tag) out.push_back(&o);
  });
  return out;
}

// Hidden objects count as taken, those marked for destruction do not. With "Enemy" and "Enemy (1)"
// present at the top level, the result is "Enemy (2)"; the suffix is always added to `base`, not
// to the previous try.
std::string World::uniqueName(std::string_view base) {
  std::string name(base);
  for (int i = 1; find(name, true); ++i) name = std::string(base) + " (" + std::to_string(i) + ")";
  return name;
}

}  // namespace engine
