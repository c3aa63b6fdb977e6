/*
 * Moves, turns and scales objects over unscaled time, so a time scale of 0 does not hold them.
 * Each starter calls add, which captures the present pose and appends the tween, then writes its
 * target into that last entry. Each update advances the tweens and hands the eased fraction to
 * apply. An empty axes mask marks a tween for removal, and completion callbacks run after the
 * sweep.
 */
#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

float evaluateEase(Ease ease, float t) {
  // The ends are exact, so an elastic tween lands on its target without a remainder of the swing.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutElastic: {
      // A spring released at the target: the error halves every tenth of the time and swings
      // with a period of 0.3 of it.
      constexpr float kPeriod = 2 * kPi / 3;
      // At t = 0.1 this is 0.5 x sin(30 degrees) + 1 = 1.25, a quarter past the target.
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kPeriod) + 1;
    }
  }
  return t;
}

namespace {

constexpr unsigned kAllAxes = 0b111;

float& coordinate(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

TweenId TweenSystem::add(GameObject& object, Property property, unsigned axes, float seconds, Ease ease) {
  // The new tween takes over what it moves from those already running.
  for (Tween& t : tweens_) {
    if (t.object.get() != &object || t.property != property) continue;
    // Only the shared axes are taken: a move on 0b111 met by a new one on y (0b010) keeps 0b101. A
    // tween left with no axes is erased without its completion callback.
    t.axes &= ~axes;
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.axes == 0; });
  Tween t;
  t.id = next_++;
  t.object = &object;
  t.property = property;
  t.axes = axes;
  t.seconds = std::max(seconds, 0.0f);
  t.ease = ease;
  t.startFrame = object.world().time().frameCount();
  const Transform& tr = object.transform();
  // The target starts equal to the present value; the caller then overwrites what it wants to
  // change.
  t.from = t.to = property == Property::Scale ? tr.localScale() : tr.localPosition();
  t.fromRotation = t.toRotation = tr.localRotation();
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

TweenId TweenSystem::moveLocal(GameObject& object, Vec3 target, float seconds, Ease ease) {
  TweenId id = add(object, Property::Position, kAllAxes, seconds, ease);
  tweens_.back().to = target;
  return id;
}

TweenId TweenSystem::moveLocalAxis(GameObject& object, int axis, float target, float seconds, Ease ease) {
  // Keeps the shift and the coordinate in range: an axis of 5 moves z.
  axis = std::clamp(axis, 0, 2);
  TweenId id = add(object, Property::Position, 1u << axis, seconds, ease);
  coordinate(tweens_.back().to, axis) = target;
  return id;
}

TweenId TweenSystem::rotateLocal(GameObject& object, Vec3 targetEuler, float seconds, Ease ease) {
  TweenId id = add(object, Property::Rotation, kAllAxes, seconds, ease);
  tweens_.back().toRotation = Quat::euler(targetEuler);
  return id;
}

TweenId TweenSystem::scaleLocal(GameObject& object, Vec3 target, float seconds, Ease ease) {
  TweenId id = add(object, Property::Scale, kAllAxes, seconds, ease);
  tweens_.back().to = target;
  return id;
}

TweenSystem::Tween* TweenSystem::find(TweenId id) {
  for (Tween& t : tweens_)
    if (t.id == id) return &t;
  return nullptr;
}

// Replaces any earlier callback; for an id that is no longer listed, the callback is dropped.
void TweenSystem::onComplete(TweenId id, std::function<void()> done) {
  if (Tween* t = find(id)) t->done = std::move(done);
}

void TweenSystem::cancel(TweenId id) {
  std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void TweenSystem::cancelAll(const GameObject& object) {
  std::erase_if(tweens_, [&object](const Tween& t) { return t.object.get() == &object; });
}

bool TweenSystem::isTweening(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&object](const Tween& t) { return t.object.get() == &object; });
}

void TweenSystem::apply(Tween& t, float fraction) {
  Transform& tr = t.object->transform();
  switch (t.property) {
    case Property::Position: {
      // Starts from the present position, so axes outside the mask keep what other tweens or code
      // gave them.
      Vec3 p = tr.localPosition();
      for (int axis = 0; axis < 3; ++axis)
        if (t.axes & (1u << axis)) {
          float a = coordinate(t.from, axis), b = coordinate(t.to, axis);
          coordinate(p, axis) = a + (b - a) * fraction;
        }
      tr.setLocalPosition(p);
      break;
    }
    case Property::Scale:
      tr.setLocalScale(lerp(t.from, t.to, fraction));
      break;
    case Property::Rotation: {
      // Along the shortest arc; the fraction may leave 0..1 with an overshooting ease.
      Quat d = (t.toRotation * t.fromRotation.inverse()).normalized();
      // A quaternion and its negative are the same rotation. For a 270 degree turn w is about
      // -0.71; flipped, it becomes 90 degrees the other way.
      if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
      // Clamped because rounding can push w just past 1, where acos gives NaN.
      float half = std::acos(std::clamp(d.w, -1.0f, 1.0f));
      float s = std::sin(half);
      // With almost no turn left the axis is undefined, and dividing by s would blow up.
      if (s < 1e-6f) {
        tr.setLocalRotation(t.toRotation);
        break;
      }
      Vec3 axis{d.x / s, d.y / s, d.z / s};
      tr.setLocalRotation((Quat::angleAxis(2 * half * kRadToDeg * fraction, axis) * t.fromRotation).normalized());
      if (fraction == 1) tr.setLocalRotation(t.toRotation);
      break;
    }
  }
}

void TweenSystem::update(World& world) {
  int frame = world.time().frameCount();
  float dt = world.time().unscaledDeltaTime();
  for (Tween& t : tweens_) {
    GameObject* o = t.object.get();
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) {
      // Hiding the object also ends the tween, leaving the value where it was, and its completion
      // callback does not run.
      t.axes = 0;  // ends with its object
      continue;
    }
    if (t.startFrame == frame) continue;  // made during this frame: it counts from the next
    t.elapsed += dt;
    // A duration of 0 completes on the first update that counts, without dividing by zero.
    float f = t.seconds > 0 ? std::min(t.elapsed / t.seconds, 1.0f) : 1.0f;
    apply(t, evaluateEase(t.ease, f));
    if (f >= 1) {
      t.axes = 0;
      // Moved out because the sweep below erases the tween that holds it.
      if (t.done) finished_.push_back(std::move(t.done));
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.axes == 0; });
  // After the sweep: a completion may start new tweens.
  for (auto& done : finished_) done();
  finished_.clear();
}

}  // namespace engine
