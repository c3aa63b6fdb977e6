/*
 * Runs a small state machine that decides which animation state an object is in and for how long.
 * The controller is shared, read-only data built by chained calls, while each Animator keeps its
 * own parameter values, current state and clock. Game code writes parameters, then advance() moves
 * the clock and lets the rules pick a state. Slots and the current state are pointers into the
 * controller's vectors, so a controller must be complete before an Animator receives it.
 */
#include "platform/graphics/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

AnimatorController& AnimatorController::addFloat(std::string n, float value) {
  parameters.push_back({std::move(n), AnimParamType::Float, value, false});
  return *this;
}

AnimatorController& AnimatorController::addBool(std::string n, bool value) {
  parameters.push_back({std::move(n), AnimParamType::Bool, 0, value});
  return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string n) {
  parameters.push_back({std::move(n), AnimParamType::Trigger, 0, false});
  return *this;
}

AnimatorController& AnimatorController::addState(std::string n, float length, bool loop, bool terminal) {
  states.push_back({std::move(n), length, loop, terminal});
  return *this;
}

// Rules are tried in the order they were added, so of two that could fire together the earlier
// wins.
AnimatorController& AnimatorController::onTrigger(std::string trigger, std::string state) {
  rules.push_back({std::move(state), std::move(trigger), {}});
  return *this;
}

// The empty trigger marks this as a condition rule. With an empty condition list it always holds
// and hides the condition rules added after it.
AnimatorController& AnimatorController::whileBools(std::string state,
                                                   std::vector<std::pair<std::string, bool>> conditions) {
  rules.push_back({std::move(state), {}, std::move(conditions)});
  return *this;
}

// The first of several states with the same name wins. The pointer goes stale if a later
// addState() makes the vector grow.
const AnimState* AnimatorController::findState(std::string_view n) const {
  for (const AnimState& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimParam* AnimatorController::findParam(std::string_view n) const {
  for (const AnimParam& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

// Returns a reference, hence the static empty string for a controller without states. A default
// name is returned unchecked, so findState() on it may still give null.
const std::string& AnimatorController::entryState() const {
  static const std::string kNone;
  if (!defaultState.empty()) return defaultState;
  return states.empty() ? kNone : states.front().name;
}

Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), applyRootMotion(other.applyRootMotion) {
  // Copies must be counted too: AnimalPose keeps its search for an Animator while this number
  // stands still, and would miss one that was not counted.
  made_.fetch_add(1, std::memory_order_relaxed);
  setController(other.controller_);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // The old slots and state point into the previous controller, which may just have been released,
  // so they are reset even when the new one is null.
  slots_.clear();
  state_ = nullptr;
  stateTime_ = 0;
  previous_.clear();
  if (!controller_) return;
  for (const AnimParam& p : controller_->parameters)
    slots_.push_back({&p, p.type == AnimParamType::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f)});
  state_ = controller_->findState(controller_->entryState());
}

void Animator::warnOnce(std::string_view what, std::string_view name) const {
  // Keyed by name alone: a name reported as a missing float is not reported again as a missing
  // trigger.
  if (!warned_.insert(std::string(name)).second) return;
  std::string owner = controller_ ? "'" + controller_->name + "'" : "an animator without a controller";
  world().log().write("animator", "on '" + gameObject().name + "': " + owner + " has no " + std::string(what) + " '" +
                                      std::string(name) + "'");
}

const Animator::Slot* Animator::find(std::string_view name, AnimParamType type) const {
  for (const Slot& s : slots_)
    if (s.param->name == name && s.param->type == type) return &s;
  // Indexed by AnimParamType, so the order must match the enumerators.
  static constexpr const char* kWhat[] = {"float parameter", "bool parameter", "trigger"};
  warnOnce(kWhat[static_cast<int>(type)], name);
  return nullptr;
}

void Animator::setFloat(std::string_view name, float value) {
  if (Slot* s = find(name, AnimParamType::Float)) {
    s->value = value;
    // A later damped call then starts from rest.
    s->velocity = 0;
  }
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  Slot* s = find(name, AnimParamType::Float);
  if (!s) return;
  // Jumps straight to the target, which also keeps the division by dampTime below away from zero.
  if (dampTime <= 0) {
    s->value = target;
    s->velocity = 0;
    return;
  }
  if (deltaTime <= 0) return;
  // Critically damped spring, integrated exactly enough for any step (a rational fit of the
  // exponential); it never overshoots the target.
  float omega = 2.0f / dampTime;
  // From 0 towards 1 at rest, with dampTime 0.1 and deltaTime 0.02: omega is 20, x 0.4, decay
  // about 0.67, temp -0.4, so the value becomes about 0.06 and the velocity about 5.4.
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = s->value - target;
  float temp = (s->velocity + omega * change) * deltaTime;
  float velocity = (s->velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // The two sides agree when a rising value came out above the target, or a falling one at or
  // below it. It then stops there, with no velocity left to carry it on.
  if ((target - s->value > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  s->value = out;
  s->velocity = velocity;
}

float Animator::getFloat(std::string_view name) const {
  const Slot* s = find(name, AnimParamType::Float);
  return s ? s->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Slot* s = find(name, AnimParamType::Bool)) s->value = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
  const Slot* s = find(name, AnimParamType::Bool);
  return s && s->value != 0;
}

// Stays set until a rule consumes it or resetTrigger() clears it, even across several frames.
void Animator::setTrigger(std::string_view name) {
  if (Slot* s = find(name, AnimParamType::Trigger)) s->value = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (Slot* s = find(name, AnimParamType::Trigger)) s->value = 0;
}

bool Animator::getTrigger(std::string_view name) const {
  const Slot* s = find(name, AnimParamType::Trigger);
  return s && s->value != 0;
}

// Bypasses the rules, so it can leave a terminal state or restart the current one. A looping state
// gives way at the next advance() if the rules want another.
void Animator::play(std::string_view stateName) {
  const AnimState* state = controller_ ? controller_->findState(stateName) : nullptr;
  if (!state) return warnOnce("state", stateName);
  enter(state);
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

float Animator::normalizedTime() const {
  if (!state_) return 0;
  // With length 2 and 5 seconds elapsed this is 2.5, which a looping state reports as 0.5. The
  // floor on the length avoids dividing by zero.
  float t = stateTime_ / std::max(state_->length, 1e-6f);
  return state_->loop ? t - std::floor(t) : t;
}

void Animator::enter(const AnimState* state) {
  previous_ = state_ ? state_->name : std::string();
  state_ = state;
  stateTime_ = 0;
}

bool Animator::conditionsHold(const AnimRule& rule) const {
  for (const auto& [name, want] : rule.conditions) {
    const Slot* s = find(name, AnimParamType::Bool);
    // A missing bool fails the rule, even one that asks for false.
    if (!s || (s->value != 0) != want) return false;
  }
  return true;
}

void Animator::applyRules() {
  // From a terminal state only play() or setController() leads on.
  if (!state_ || state_->terminal) return;
  for (const AnimRule& rule : controller_->rules) {
    if (rule.trigger.empty()) continue;
    Slot* trigger = find(rule.trigger, AnimParamType::Trigger);
    if (!trigger || trigger->value == 0 || !conditionsHold(rule)) continue;
    const AnimState* target = controller_->findState(rule.state);
    if (!target) continue;
    // Consumed only once the rule is sure to fire; with conditions unmet or an unknown state the
    // trigger stays set. Returning here means at most one trigger is consumed per call.
    trigger->value = 0;
    return enter(target);
  }
  bool settled = state_->loop || stateTime_ >= state_->length;
  if (!settled) return;
  // The entry state is the fallback when no condition rule holds.
  const AnimState* want = controller_->findState(controller_->entryState());
  for (const AnimRule& rule : controller_->rules) {
    if (!rule.trigger.empty() || !conditionsHold(rule)) continue;
    if (const AnimState* s = controller_->findState(rule.state)) {
      want = s;
      break;
    }
  }
  // A state that has ended starts again when it is still the one wanted.
  if (want && (want != state_ || !state_->loop)) enter(want);
}

void Animator::advance(float deltaTime) {
  if (!state_) return;
  // A negative speed holds the clock instead of rewinding it. Time moves before the rules run, so
  // a state of length 0.8 at 0.75 ends within a step of 0.1; its successor starts at 0 and the
  // extra 0.05 is dropped.
  stateTime_ += std::max(deltaTime * speed, 0.0f);
  applyRules();
}

void Animator::update() { advance(world().time().deltaTime()); }

namespace {
const Registration<Animator> kRegistration([] {
  ClassInfo info = ClassBuilder<Animator>("Animator")
                       .field("speed", &Animator::speed)
                       .field("applyRootMotion", &Animator::applyRootMotion)
                       .build();
  // Read-only views of the running state, for scenario checks and the dump.
  auto self = [](Component& c) -> Animator& { return static_cast<Animator&>(c); };
  auto readOnly = [](Component&, const Value&) { return false; };
  info.fields.push_back({"currentState", ValueKind::String,
                         [self](Component& c) { return Value{self(c).currentState()}; }, readOnly, {}});
  info.fields.push_back({"normalizedTime", ValueKind::Float,
                         [self](Component& c) { return Value{self(c).normalizedTime()}; }, readOnly, {}});
  auto stringOp = [&](std::string name, void (Animator::*fn)(std::string_view)) {
    // The method pointer is captured by value because the stored operation outlives this helper.
    // Values that are not strings are ignored.
    info.operations.push_back({std::move(name), ValueKind::String, [self, fn](Component& c, const Value& v) {
                                 if (auto s = std::get_if<std::string>(&v)) (self(c).*fn)(*s);
                               }});
  };
  stringOp("play", &Animator::play);
  stringOp("setTrigger", &Animator::setTrigger);
  stringOp("resetTrigger", &Animator::resetTrigger);
  return info;
});
}  // namespace

}  // namespace engine
