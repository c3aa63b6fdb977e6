#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Animator;
class GameObject;

/// Moves the parts of a blocky animal model (legs, arms, head, jaw, tail, body segments) from
/// what its animation controller says: "Forward" swings the legs, the attack states open the jaw
/// and swing the arms, "Dead" tips the body over. Parts are child objects; each turns about its
/// own pivot from the pose it had when the component started. The parts are posed only while the
/// animal is near the main camera or in its view; farther off the gait and clocks run on unseen,
/// so the pose is the same when it comes back into view.
class AnimalPose : public Component {
 public:
  Ref<GameObject> body;                   // bobs while walking, rolls over when dead
  Ref<GameObject> head;                   // dips into an attack
  Ref<GameObject> jaw;                    // opens in an attack
  Ref<GameObject> tail;                   // sways
  std::vector<Ref<GameObject>> legs;      // front left, front right, back left, back right (or left, right)
  std::vector<Ref<GameObject>> arms;      // left, right: swing in an attack
  std::vector<Ref<GameObject>> segments;  // a snake's body, head end first: waves sideways

  float stride = 28;        // degrees a leg swings either way at full speed
  float stepsPerSecond = 1.8f;  // gait cycles per second at full speed
  float jawOpen = 35;       // degrees
  float attackSeconds = 0.8f;  // length of an attack pose
  float deathSeconds = 0.7f;   // time to tip over
  float deathDrop = 0;         // metres the body sinks as it tips over, to lie on the ground
  float followSpeed = 0;       // m/s of the model's own motion that is a full stride (walkers moved by
                               // navigation or a path); 0: the stride is the controller's "Forward"

  // What was read from the animation controller (an Animator on the object or an ancestor)
  // this frame. Without one these are the inputs and may be set directly.
  float forward = 0;    // "Forward", -1..1
  std::string state;    // current state name ("Grounded", "Attack", "Attack1", "Attack2", "Dead", ...)

  void start() override;
  void lateUpdate() override;

  /// Seconds the current state has lasted.
  float stateSeconds() const { return stateSeconds_; }

 private:
  struct Rest {
    Ref<GameObject> part;
    Vec3 position;
    Quat rotation;
  };
  const Animator* controller() const;
  void readController();
  /// How far through the current state, 0..1: the controller's normalised time, else own clock.
  float stateProgress(float seconds) const;
  void capture(const Ref<GameObject>& part);
  const Rest* rest(const GameObject* part) const;
  void pose(const Ref<GameObject>& part, Quat turn, Vec3 offset = {});

  /// True while the main camera is near enough, or looks this way, for the pose to be seen.
  bool seen() const;

  /// The controller() search as last made: the objects walked up to the Animator found, or up to
  /// the root when none was. Not copied, so that a copy of the animal looks for its own.
  struct FoundController {
    Ref<const Animator> animator;
    std::vector<const GameObject*> chain;  // from this object up to the Animator's, or to the root
    uint64_t made = 0;                     // Animator::made() when it was found
    bool none = false;                     // the search reached the root and found no Animator at all
    FoundController() = default;
    FoundController(const FoundController&) {}
    FoundController& operator=(const FoundController&) {
      animator = nullptr;
      none = false;
      return *this;
    }
  };

  std::vector<Rest> rests_;
  mutable FoundController found_;
  std::string lastState_;
  float stateSeconds_ = 0;
  float phase_ = 0;      // gait cycle, radians
  float gait_ = 0;       // 0 standing .. 1 full stride, eased
  double idleClock_ = 0; // seconds, drives breathing and tail sway
  Vec3 lastPosition_;     // where the model stood last frame, for followSpeed
  bool followed_ = false;  // lastPosition_ holds a position
};

/// True for the attack states of the animals' controllers ("Attack", "Attack1", "Attack2").
bool isAttackState(const std::string& state);
/// True for the fire-breathing states, which hold the jaw open.
bool isFireState(const std::string& state);

}  // namespace engine
