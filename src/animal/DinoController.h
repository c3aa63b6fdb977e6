#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

// The player's animal: turns the move vector from DinoInput into a turn of the body, a velocity
// and animation parameters, probes the ground, and publishes whether the animal walks. It also
// carries the attacks (bound to on-screen attack controls) and the death.
class DinoController : public engine::Component {
 public:
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    engine::Ref<DinoController> instance;  // the controller of the current level, set on wake
  };
  static constexpr engine::RunValue<&Statics::instance> instance{};
  /// Energy one challenge-mode attack costs; an attack needs more than this left in the bar.
  static constexpr float kAttackCost = 0.2f;

  // Locomotion.
  engine::Ref<engine::Rigidbody> m_Rigidbody;  // on the same object, found at start
  engine::Ref<engine::Animator> m_Animator;    // on the same object, found at start
  float m_AnimSpeedMultiplier = 1;             // playback speed while walking on the ground
  float m_GroundCheckDistance = 0.1f;          // metres of the downward ground probe
  int GroundLayer = 0;                         // layer mask of what counts as ground
  bool m_IsGrounded = false;
  float m_MovingTurnSpeed = 360;      // turn rate factor at full forward amount
  float m_StationaryTurnSpeed = 180;  // turn rate factor when not moving forward
  float MaxSpeed = 0;                 // m/s at full forward amount
  float m_TurnAmount = 0;             // radians of the last move, positive to the right
  float m_ForwardAmount = 0;          // forward part of the last move, own frame
  engine::Vec3 m_GroundNormal;        // under the animal; world up when airborne
  bool fire = false;                  // "Fire" held, set by DinoInput
  bool upButton = false;              // "Up" held, set by DinoInput
  bool downBtn = false;               // "Down" held, set by DinoInput; no rule reads it
  float m_JumpUp = 0;                 // m/s upward at take-off; 0: the animal does not jump
  float m_JumpAhead = 0;              // m/s along the facing added at take-off
  bool m_Jumping = false;             // off the ground from a jump, until it lands

  // Attacks and death.
  engine::Ref<engine::GameObject> getParticle;      // the hammer-punch effect now alive
  engine::Ref<engine::GameObject> HammerPunch;      // template of the gorilla's hammer-punch effect
  engine::Ref<engine::GameObject> ParticlePos;      // where the hammer-punch effect appears
  engine::Ref<engine::GameObject> fireFx;           // fire effect on the animal, hidden at death
  engine::Ref<engine::GameObject> Controls;         // on-screen controls, hidden at death
  engine::Ref<engine::GameObject> Hit;              // carries the attack's box collider
  float Delay = 0;                                  // seconds the hit collider stays on
  engine::Ref<engine::GameObject> Fire;             // template of the attack effect
  engine::Ref<engine::GameObject> point;            // position and rotation of a new attack effect
  engine::Ref<engine::GameObject> AttackingEffect;  // the last attack effect spawned

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Turns, moves and animates the animal for one physics step.
  void Move(engine::Vec3 move, bool jump);
  /// Turns the rigid body's gravity off.
  void ForceFly();

  void Atack();
  void Atack2();
  /// The attack with the button lock and, in challenge mode, the energy cost.
  void AttackSimple();
  /// Ends an attack window: hit collider off, message hidden, attack button enabled.
  void DinoHitCollider();
  /// Spawns the gorilla's hammer-punch effect when the energy allows it.
  void Apply_Explosion_Force();
  void disableMessage();
  void Die();

 private:
  void checkGroundStatus();
  /// Lifts the animal back on top of the ground it has been pushed into, and puts it back where
  /// it last stood when it has fallen far below it.
  void keepInsideTheCity();
  /// Metres from the pivot up to the middle of the body's capsule, at its scale; 0 without one.
  float bodyMiddleHeight() const;
  void applyExtraTurnRotation();
  void applyEnvironmentVelocity();
  void takeOff();
  void land();
  void updateAnimator(engine::Vec3 move);
  void setHitCollider(bool on);
  void lockAttackButtons(bool locked);
  void strike(const char* trigger);
  engine::Routine expireParticle(engine::Ref<engine::GameObject> effect);

  engine::Vec3 jumpCarry_;  // m/s along the ground that a jump in flight adds to the walk
  engine::Vec3 lastGround_;     // world position of the last physics step on the ground
  bool hasLastGround_ = false;
};
