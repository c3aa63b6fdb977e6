/*
 * Runs timed effects and recycles their objects. spawnEffect takes a copy from EffectPools when
 * the world has that system and otherwise instantiates one; Effect::update then ages, scales and
 * lifts it. When its lifetime is up, endEffect either queues the copy in EffectPools or counts the
 * delay down itself. Both routes leave the rubble first, then return the copy to its pool or
 * destroy it. awake has to record the starting pose before onEnable can restore it.
 */
#include "platform/graphics/effect.h"

#include <algorithm>
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void Effect::awake() {
  startScale_ = transform().localScale();
  // A std::function rather than a plain lambda, because the walk calls itself. It starts at the
  // children, so a body on the effect's own object is not recorded, and it goes on below a part
  // that has a body.
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (GameObject* child : o.children()) {
      if (child->getComponent<Rigidbody>())
        parts_.push_back({child, child->transform().localPosition(), child->transform().localRotation()});
      collect(*child);
    }
  };
  collect(gameObject());
}

void Effect::onEnable() {
  age_ = 0;
  ended_ = false;
  transform().setLocalScale(startScale_);
  for (Part& part : parts_) {
    GameObject* o = part.object.get();
    // A part may have been destroyed since awake; its Ref is then empty and the rest are still
    // reset.
    if (!o) continue;
    o->transform().setLocalPosition(part.position);
    o->transform().setLocalRotation(part.rotation);
    if (auto* body = o->getComponent<Rigidbody>()) {
      body->setVelocity({});
      body->setAngularVelocity({});
    }
  }
}

void Effect::update() {
  float dt = world().time().deltaTime();
  age_ += dt;
  // With lifetime 2 and grow 3, an age of 1 gives t = 0.5 and twice the starting scale; t stops at
  // 1, so a late frame cannot overshoot. The test also keeps a zero lifetime out of the division.
  if (lifetime > 0) {
    float t = std::min(age_ / lifetime, 1.0f);
    transform().setLocalScale(startScale_ * (1 + (grow - 1) * t));
  }
  if (rise != 0) transform().translate(Vec3::up() * (rise * dt), Space::World);
  // With pools, ending only queues the copy, so update may run again before it is finished; ended_
  // stops a second request.
  if (lifetime > 0 && age_ >= lifetime && !ended_) {
    ended_ = true;
    endEffect(world(), gameObject(), 0);
  }
}

void Effect::leaveRubble() {
  if (GameObject* r = rubble.get()) world().instantiate(*r, transform().position(), transform().rotation());
}

GameObject* EffectPools::take(World& world, const GameObject& prefab, Vec3 position, Quat rotation) {
  auto& pool = pools_[&prefab];
  if (!pool) pool = std::make_unique<Pool>(world, prefab);
  GameObject* copy = pool->take(position, rotation);
  // Remembered so that finish can tell a pooled copy from one made by instantiate.
  if (copy) poolOf_[copy] = pool.get();
  return copy;
}

void EffectPools::end(GameObject& copy, float delay) { due_.push_back({&copy, delay}); }

void EffectPools::update(World& world) {
  float dt = world.time().deltaTime();
  // Ending may queue more (rubble that is itself an effect); handle those next frame.
  std::vector<Due> now;
  for (size_t i = 0; i < due_.size();) {
    due_[i].left -= dt;
    if (due_[i].left <= 0) {
      now.push_back(due_[i]);
      // The last entry fills the gap and i stays put, so the moved entry is still counted down in
      // this pass.
      due_[i] = due_.back();
      due_.pop_back();
    } else {
      ++i;
    }
  }
  for (Due& d : now)
    if (GameObject* copy = d.copy.get(); copy && !copy->isDestroyed()) finish(world, *copy);
}

void EffectPools::finish(World& world, GameObject& copy) {
  if (auto* effect = copy.getComponent<Effect>()) effect->leaveRubble();
  auto it = poolOf_.find(&copy);
  if (it == poolOf_.end()) {
    world.destroy(copy);
    return;
  }
  if (!copy.activeSelf()) return;  // given back already
  copy.setParent(nullptr);
  it->second->giveBack(copy);
}

void EffectPools::sceneUnloading(World& world) {
  // poolOf_ holds bare pointers into pools_, so it is emptied before the pools are freed.
  due_.clear();
  poolOf_.clear();
  pools_.clear();
}

GameObject& spawnEffect(World& world, const GameObject& prefab, Vec3 position, Quat rotation) {
  if (auto* pools = world.system<EffectPools>())
    if (GameObject* copy = pools->take(world, prefab, position, rotation)) return *copy;
  return world.instantiate(prefab, position, rotation);
}

void endEffect(World& world, GameObject& copy, float delay) {
  if (auto* pools = world.system<EffectPools>()) {
    pools->end(copy, delay);
    return;
  }
  // Without pools the copy goes at the end of the frame `delay` seconds on; a helper object
  // carries the countdown so that the copy's own components need not know.
  if (delay <= 0) {
    if (auto* effect = copy.getComponent<Effect>()) effect->leaveRubble();
    world.destroy(copy);
    return;
  }
  GameObject& timer = world.createObject("EffectEnd");
  struct Countdown : Component {
    Ref<GameObject> target;
    float left = 0;
    void update() override {
      left -= world().time().deltaTime();
      if (left > 0) return;
      if (GameObject* t = target.get()) {
        if (auto* effect = t->getComponent<Effect>()) effect->leaveRubble();
        world().destroy(*t);
      }
      // The timer goes even when its target has already been destroyed.
      world().destroy(gameObject());
    }
  };
  auto& c = timer.addComponent<Countdown>();
  c.target = &copy;
  c.left = delay;
}

namespace {
const Registration<Effect> kRegistration([] {
  return ClassBuilder<Effect>("Effect")
      .field("lifetime", &Effect::lifetime)
      .field("grow", &Effect::grow)
      .field("rise", &Effect::rise)
      .field("rubble", &Effect::rubble)
      .build();
});
}  // namespace

}  // namespace engine
