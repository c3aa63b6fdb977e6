#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace engine {

enum class AnimParamType { Float, Bool, Trigger };

/// A parameter of an animation controller, with its value at start.
struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

/// A named clip of motion. A looping state runs until something else plays; a state that does
/// not loop ends after `length` and then gives way to what the rules ask for, else the default
/// state. A terminal state holds its last pose for good (death).
struct AnimState {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = true;
  bool terminal = false;
};

/// How parameters pick states. A rule with a trigger plays its state when the trigger is set
/// (and consumes it), interrupting anything but a terminal state. A rule without one names the
/// state to be in while its conditions hold; those are consulted, in order, whenever the current
/// state loops or has ended, and when none holds the default state plays.
struct AnimRule {
  std::string state;
  std::string trigger;                                 // empty: a condition rule
  std::vector<std::pair<std::string, bool>> conditions;  // bool parameters and the values they need
};

/// The data of an animation controller: parameters, states and rules. Made by content.
struct AnimatorController {
  std::string name;
  std::vector<AnimParam> parameters;
  std::vector<AnimState> states;
  std::vector<AnimRule> rules;
  std::string defaultState;  // empty: the first state

  AnimatorController& addFloat(std::string n, float value = 0);
  AnimatorController& addBool(std::string n, bool value = false);
  AnimatorController& addTrigger(std::string n);
  AnimatorController& addState(std::string n, float length, bool loop, bool terminal = false);
  /// Trigger `trigger` plays `state`.
  AnimatorController& onTrigger(std::string trigger, std::string state);
  /// `state` plays while every condition holds.
  AnimatorController& whileBools(std::string state, std::vector<std::pair<std::string, bool>> conditions);

  const AnimState* findState(std::string_view n) const;
  const AnimParam* findParam(std::string_view n) const;
  const std::string& entryState() const;
};

/// Drives one object's animation from a controller: parameters written by game code, the
/// current state and its time, advanced each frame by game time times `speed`. The renderer
/// poses the object from currentState(), normalizedTime() and the parameters.
class Animator : public Component {
 public:
  float speed = 1;               // playback speed
  bool applyRootMotion = false;  // whether the animation's own motion moves the object

  Animator() { made_.fetch_add(1, std::memory_order_relaxed); }
  explicit Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
    setController(std::move(controller));
  }
  Animator(const Animator& other);  // same controller and settings, parameters back to their defaults

  /// How many Animators have been made so far: a search for one may be kept while this stands still.
  static uint64_t made() { return made_.load(std::memory_order_relaxed); }

  /// Starts over with `controller`: defaults for every parameter, its entry state at time 0.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown names (or a parameter of another type) are ignored with one log line per name.
  void setFloat(std::string_view name, float value);
  /// Moves the float towards `target` by a critically damped spring that takes about
  /// `dampTime` seconds, over `deltaTime` seconds.
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  /// Whether the trigger is set and not yet consumed.
  bool getTrigger(std::string_view name) const;

  /// Plays the state from its beginning; an unknown name is ignored with one log line.
  void play(std::string_view stateName);
  /// Empty before a controller is set.
  const std::string& currentState() const;
  bool isInState(std::string_view stateName) const { return currentState() == stateName; }
  /// Progress through the current state: 0..1 within each loop of a looping state; for a
  /// state that does not loop it keeps growing past 1 once the state has ended.
  float normalizedTime() const;
  /// Seconds spent in the current state, at playback speed.
  float stateTime() const { return stateTime_; }
  /// The state before the current one, for blending; empty when there was none.
  const std::string& previousState() const { return previous_; }

  /// Advances the current state and applies the rules (also called by update()).
  void advance(float deltaTime);
  void update() override;

  /// Scenario checks compare an animator by its current state.
  std::optional<Value> inspect() const override { return Value{currentState()}; }

 private:
  struct Slot {
    const AnimParam* param;
    float value;         // floats; bools and triggers as 0 or 1
    float velocity = 0;  // of damped floats, per second
  };
  /// The slot of a parameter of that type; null (and one log line per name) otherwise.
  const Slot* find(std::string_view name, AnimParamType type) const;
  Slot* find(std::string_view name, AnimParamType type) {
    return const_cast<Slot*>(static_cast<const Animator*>(this)->find(name, type));
  }
  void enter(const AnimState* state);
  bool conditionsHold(const AnimRule& rule) const;
  void applyRules();
  void warnOnce(std::string_view what, std::string_view name) const;

  std::shared_ptr<const AnimatorController> controller_;
  static inline std::atomic<uint64_t> made_{0};  // scenes may be prepared on a worker thread
  std::vector<Slot> slots_;  // one per controller parameter, in its order
  const AnimState* state_ = nullptr;
  float stateTime_ = 0;  // seconds
  std::string previous_;
  mutable std::set<std::string, std::less<>> warned_;  // names already reported as unknown
};

}  // namespace engine
