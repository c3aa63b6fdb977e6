#include "platform/animal_pose.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/class_info.h"
#include "platform/object.h"
#include "platform/world.h"

namespace engine {

bool isAttackState(const std::string& state) { return state.rfind("Attack", 0) == 0; }
bool isFireState(const std::string& state) { return state == "breath fire" || state == "fly breath fire"; }

void AnimalPose::start() {
  rests_.clear();
  for (const auto* part : {&body, &head, &jaw, &tail}) capture(*part);
  for (const auto* list : {&legs, &arms, &segments})
    for (const auto& part : *list) capture(part);
}

void AnimalPose::capture(const Ref<GameObject>& part) {
  if (!part || rest(part.get())) return;
  rests_.push_back({part, part->transform().localPosition(), part->transform().localRotation()});
}

const AnimalPose::Rest* AnimalPose::rest(const GameObject* part) const {
  for (const Rest& r : rests_)
    if (r.part.get() == part) return &r;
  return nullptr;
}

void AnimalPose::pose(const Ref<GameObject>& part, Quat turn, Vec3 offset) {
  if (!part) return;
  const Rest* r = rest(part.get());
  if (!r) return;
  Transform& t = part->transform();
  t.setLocalRotation((r->rotation * turn).normalized());
  t.setLocalPosition(r->position + offset);
}

const Animator* AnimalPose::controller() const {
  // The controller sits on the animal's root; the model is usually a child of it. This runs
  // every frame for every animal, so the search is kept while it would find the same: no
  // Animator made since, the same objects up to the Animator, which still has a controller.
  // A search that passed over an Animator without a controller is not kept (one may be given).
  FoundController& f = found_;
  if (const Animator* a = f.animator.get(); a && f.made == Animator::made() && a->controller()) {
    const GameObject* o = &gameObject();
    size_t i = 0;
    while (o && i < f.chain.size() && f.chain[i] == o) {
      o = o->parent();
      ++i;
    }
    if (i == f.chain.size()) return a;
  }
  f.animator = nullptr;
  f.chain.clear();
  bool passedOver = false;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    f.chain.push_back(o);
    const Animator* a = o->getComponent<Animator>();
    if (a && a->controller()) {
      if (!passedOver) {
        f.animator = a;
        f.made = Animator::made();
      }
      return a;
    }
    passedOver = passedOver || a;
  }
  return nullptr;
}

void AnimalPose::readController() {
  if (const Animator* a = controller()) {
    if (followSpeed <= 0) forward = a->getFloat("Forward");
    state = a->currentState();
  }
  if (followSpeed > 0) {
    Vec3 here = transform().position();
    float dt = world().time().deltaTime();
    Vec3 moved{here.x - lastPosition_.x, 0, here.z - lastPosition_.z};
    forward = dt > 0 && followed_ ? moved.length() / dt / followSpeed : 0;
    lastPosition_ = here;
    followed_ = true;
  }
}

float AnimalPose::stateProgress(float seconds) const {
  if (const Animator* a = controller(); a && a->currentState() == state) return a->normalizedTime();
  return seconds > 0 ? stateSeconds_ / seconds : 1;
}

void AnimalPose::lateUpdate() {
  readController();
  float dt = world().time().deltaTime();
  if (state != lastState_) {
    lastState_ = state;
    stateSeconds_ = 0;
  } else {
    stateSeconds_ += dt;
  }
  idleClock_ += dt;

  bool dead = state == "Dead";
  bool attacking = isAttackState(state);
  float speed = dead ? 0 : std::clamp(std::fabs(forward), 0.0f, 1.0f);
  // Ease into and out of the stride so starting and stopping do not snap.
  gait_ = moveTowards(gait_, std::min(speed * 2, 1.0f), dt * 4);
  phase_ += dt * stepsPerSecond * (0.4f + speed) * 2 * kPi * (forward < 0 ? -1 : 1);
  phase_ = std::fmod(phase_, 2 * kPi * 64);

  // Legs on a diagonal gait: front left with back right, front right with back left.
  static constexpr float kLegPhase[4] = {0, kPi, kPi, 0};
  for (size_t i = 0; i < legs.size(); ++i) {
    float swing = std::sin(phase_ + kLegPhase[i % 4]) * stride * gait_;
    pose(legs[i], Quat::angleAxis(swing, Vec3::right()));
  }

  // Attacks open and close once over the state; breathing fire holds the jaw open.
  float attack = 0;
  if (attacking) attack = std::sin(kPi * std::clamp(stateProgress(attackSeconds), 0.0f, 1.0f));
  else if (isFireState(state)) attack = std::clamp(stateSeconds_ / 0.2f, 0.0f, 1.0f);
  for (size_t i = 0; i < arms.size(); ++i) {
    float walk = -std::sin(phase_ + kLegPhase[i % 4]) * stride * 0.6f * gait_;
    pose(arms[i], Quat::angleAxis(walk - 75 * attack, Vec3::right()));
  }
  pose(jaw, Quat::angleAxis(jawOpen * attack, Vec3::right()));

  float breathe = std::sin(static_cast<float>(idleClock_) * 2.1f);
  float bob = std::fabs(std::sin(phase_)) * 0.06f * gait_;
  pose(head, Quat::angleAxis(12 * attack + 2 * breathe + 3 * gait_ * std::sin(phase_ * 2), Vec3::right()));
  pose(tail, Quat::angleAxis(std::sin(static_cast<float>(idleClock_) * 1.7f + phase_ * 0.5f) * (8 + 10 * gait_),
                             Vec3::up()));

  for (size_t i = 0; i < segments.size(); ++i) {
    float wave = std::sin(phase_ - 0.9f * static_cast<float>(i) + static_cast<float>(idleClock_) * 0.8f);
    pose(segments[i], Quat::angleAxis(wave * (6 + 16 * gait_), Vec3::up()));
  }

  if (dead) {
    float t = std::clamp(stateSeconds_ / deathSeconds, 0.0f, 1.0f);  // own clock: the pose holds once over
    float eased = 1 - (1 - t) * (1 - t);
    pose(body, Quat::angleAxis(90 * eased, Vec3::forward()), {0, -deathDrop * eased, 0});
  } else {
    pose(body, Quat::identity(), {0, bob + 0.01f * breathe, 0});
  }
}

namespace {

const Registration<AnimalPose> kRegistration([] {
  return ClassBuilder<AnimalPose>("AnimalPose")
      .field("body", &AnimalPose::body)
      .field("head", &AnimalPose::head)
      .field("jaw", &AnimalPose::jaw)
      .field("tail", &AnimalPose::tail)
      .field("legs", &AnimalPose::legs)
      .field("arms", &AnimalPose::arms)
      .field("segments", &AnimalPose::segments)
      .field("stride", &AnimalPose::stride)
      .field("deathDrop", &AnimalPose::deathDrop)
      .field("forward", &AnimalPose::forward)
      .field("state", &AnimalPose::state)
      .build();
});

}  // namespace

}  // namespace engine
