#include "platform/graphics/animal_pose.h"

#include <cmath>

#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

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
  // Animator made since and the same objects up to the Animator, which still has a controller
  // (or, when there was none, the same objects up to the root). A search that passed over an
  // Animator without a controller is not kept (one may be given).
  FoundController& f = found_;
  const Animator* a = f.animator.get();
  if (f.made == Animator::made() && (f.none || (a && a->controller()))) {
    const GameObject* o = &gameObject();
    size_t i = 0;
    while (o && i < f.chain.size() && f.chain[i] == o) {
      o = o->parent();
      ++i;
    }
    if (i == f.chain.size() && (!f.none || !o)) return f.none ? nullptr : a;
  }
  f.animator = nullptr;
  f.none = false;
  f.chain.clear();
  bool passedOver = false;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    f.chain.push_back(o);
    const Animator* found = o->getComponent<Animator>();
    if (found && found->controller()) {
      if (!passedOver) {
        f.animator = found;
        f.made = Animator::made();
      }
      return found;
    }
    passedOver = passedOver || found;
  }
  if (!passedOver) {
    f.none = true;
    f.made = Animator::made();
  }
  return nullptr;
}

namespace {

constexpr float kSeenAround = 40;    // metres from the camera within which every pose is kept up
constexpr float kSeenAhead = 160;    // metres ahead of the camera within which poses in view are
constexpr float kSeenCosine = 0.5f;  // cosine of the widest angle off the camera's axis counted as in view
constexpr int kCameraSearchFrames = 30;  // without a main camera, frames between looks for one

/// The main camera, looked up once for all the animals of a world and kept while it stays on an
/// active object; with none, looked for again only every so often.
struct CameraLookup {
  Ref<Camera> camera;
  long long searchedAt = -kCameraSearchFrames;
};

const Camera* cachedMainCamera(World& world) {
  CameraLookup& lookup = world.runState().get<CameraLookup>();
  const Camera* c = lookup.camera.get();
  if (c && c->enabled() && c->gameObject().activeInHierarchy()) return c;
  long long frame = world.time().frameCount();
  if (frame >= lookup.searchedAt && frame - lookup.searchedAt < kCameraSearchFrames) return nullptr;
  lookup.searchedAt = frame;
  lookup.camera = mainCamera(world);
  return lookup.camera.get();
}

}  // namespace

bool AnimalPose::seen() const {
  const Camera* camera = cachedMainCamera(world());
  if (!camera) return true;  // nothing to judge by: pose as always
  const Transform& eye = camera->transform();
  Vec3 to = transform().position() - eye.position();
  float distance = to.length();
  if (distance <= kSeenAround) return true;
  if (distance > kSeenAhead) return false;
  return dot(to, eye.rotation() * Vec3::forward()) >= kSeenCosine * distance;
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
  // The pose below follows from the clocks above alone, so an unseen animal skips it.
  if (!seen()) return;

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
