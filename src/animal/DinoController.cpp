#include "animal/DinoController.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "animal/DinoInput.h"
#include "audio/AudioHandler.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "platform/graphics/animator.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/class_info.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/catalogue.h"
#include "state/menu_values.h"
#include "state/saved_keys.h"

namespace {

constexpr float kProbeLift = 0.1f;      // metres above the pivot the ground probe starts
constexpr float kTurnPerStep = 0.3f;    // scales turn rate x turn amount into degrees per physics step
constexpr float kAnimDamping = 0.1f;    // seconds, for "Forward" and "Turn"
constexpr float kExplosionDelay = 1;    // seconds after a gorilla's challenge attack
constexpr float kParticleLifetime = 1;  // seconds a hammer-punch effect lives
constexpr float kFailDelay = 5;         // seconds from death to the failure flow
constexpr float kFallOutDepth = 30;     // metres below the last ground that count as out of the city
constexpr float kPutBackLift = 1;       // metres above that ground the animal is put back
constexpr float kSunkProbe = 3;         // metres above the body's middle the sunk-in-the-ground probe starts
// The kinds in the order the level's components test them.
constexpr keys::Kind kKinds[] = {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake};

bool flagSet(engine::World& world, std::string_view key) { return world.store().getInt(key) == 1; }

/// Calls `f` with the movement of each city whose flag reads 1, in catalogue order.
template <class F>
void forChosenCities(engine::World& world, F f) {
  for (const catalogue::City& city : catalogue::cities())
    if (world.store().getInt(city.flag) == 1) f(city.movement);
}

/// A vector with its part along `normal` taken off; unchanged for a zero normal.
engine::Vec3 projectOnPlane(engine::Vec3 v, engine::Vec3 normal) {
  float sqr = engine::dot(normal, normal);
  if (sqr <= 0) return v;
  return v - normal * engine::dot(v, normal) / sqr;
}

/// Runs a named operation on the live component of a class, when the class exists and the
/// scene has one. The game-flow manager is reached this way, so the animal dies in a scene
/// without one.
void callLive(engine::World& world, std::string_view className, std::string_view operation,
              const engine::Value& argument = {}) {
  const engine::ClassInfo* info = engine::ClassRegistry::get().byName(className);
  const engine::OperationInfo* op = info ? info->operation(operation) : nullptr;
  if (!op) return;
  engine::Component* live = nullptr;
  world.forEachObject([&](engine::GameObject& o) {
    if (live || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (c->enabled() && std::type_index(typeid(*c)) == info->type) {
        live = c.get();
        return;
      }
  });
  if (live) op->call(*live, argument);
}

void playRoar() {
  if (AudioHandler* sounds = AudioHandler::instance) sounds->PlayRaorSound();
}

/// The attack control of the selected animal of a kind: its entry in the kind's set-up holder.
engine::Button* attackButton(keys::Kind kind) {
  const std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
  int index = 0;
  switch (kind) {
    case keys::Kind::Dino:
      if (ScriptHolder* h = ScriptHolder::instance.get()) list = &h->Attack;
      index = state::playerSelectionIndex(keys::Kind::Dino);
      break;
    case keys::Kind::Gorilla:
      if (ScriptHolder_Two* h = ScriptHolder_Two::instance.get()) list = &h->Attack;
      index = state::playerSelectionIndex(keys::Kind::Gorilla);
      break;
    case keys::Kind::Snake:
      if (ScriptHolder_Three* h = ScriptHolder_Three::instance.get()) list = &h->Attack;
      index = state::playerSelectionIndex(keys::Kind::Snake);
      break;
  }
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  engine::GameObject* control = (*list)[index].get();
  return control ? control->getComponentInChildren<engine::Button>(true) : nullptr;
}

void setAttackInteractable(keys::Kind kind, bool interactable) {
  if (engine::Button* button = attackButton(kind)) button->interactable = interactable;
}

}  // namespace

void DinoController::awake() { instance = this; }

void DinoController::start() {
  m_Animator = getComponent<engine::Animator>();
  m_Rigidbody = getComponent<engine::Rigidbody>();
  // Rotation is always done by turning the transform, never by physics.
  if (engine::Rigidbody* body = m_Rigidbody.get())
    forChosenCities(world(), [body](catalogue::Movement m) {
      body->constraints = m == catalogue::Movement::HoldHeight
                              ? engine::Rigidbody::kFreezePositionY | engine::Rigidbody::kFreezeRotation
                              : engine::Rigidbody::kFreezeRotation;
    });
}

void DinoController::onDestroy() {
  // A hammer-punch effect outlives its second only through this controller's routine; one that
  // is still up when the animal's controller goes away goes with it.
  if (engine::GameObject* effect = getParticle.get()) world().destroy(*effect);
}

void DinoController::Move(engine::Vec3 move, bool jump) {
  if (move.length() > 1) move = move.normalized();
  move = transform().inverseTransformDirection(move);
  checkGroundStatus();
  keepInsideTheCity();
  move = projectOnPlane(move, m_GroundNormal);
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;
  applyExtraTurnRotation();

  // Fire on the ground, or a jump or the Up button in the air, keep the velocity the body has.
  bool keepVelocity = m_IsGrounded ? fire : (jump || upButton);
  if (!keepVelocity) applyEnvironmentVelocity();
  if (m_Jumping && m_IsGrounded) land();
  if (jump && m_IsGrounded && !m_Jumping) takeOff();

  updateAnimator(move);
}

void DinoController::checkGroundStatus() {
  engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
  engine::RaycastHit hit;
  engine::Vec3 origin = transform().position() + engine::Vec3::up() * kProbeLift;
  bool grounded = physics && physics->raycast(origin, -engine::Vec3::up(), m_GroundCheckDistance, GroundLayer, hit);
  m_IsGrounded = grounded;
  m_GroundNormal = grounded ? hit.normal : engine::Vec3::up();
  if (engine::Animator* animator = m_Animator.get()) animator->applyRootMotion = grounded;
}

void DinoController::keepInsideTheCity() {
  // Squeezed between colliders, the body can be pushed into or through the street and would fall
  // for ever; the animal is lifted back on top, or goes back to where it last stood.
  engine::Vec3 at = transform().position();
  if (m_IsGrounded) {
    lastGround_ = at;
    hasLastGround_ = true;
    return;
  }
  if (!hasLastGround_) return;
  // A turn can swing the body deep into a low block (a ledge, a step), and the push out of it
  // can be downwards, into the ground: with the middle of its body under the ground right above
  // it, the animal is lifted back on top at once instead of falling through.
  engine::PhysicsWorld* physics = world().system<engine::PhysicsWorld>();
  float middle = bodyMiddleHeight();
  engine::RaycastHit above;
  if (physics && middle > 0 &&
      physics->raycast(at + engine::Vec3::up() * (middle + kSunkProbe), -engine::Vec3::up(), middle + kSunkProbe,
                       GroundLayer, above) &&
      above.point.y > at.y + middle) {
    transform().setPosition({at.x, above.point.y, at.z});
    if (engine::Rigidbody* body = m_Rigidbody.get()) {
      engine::Vec3 v = body->velocity();
      body->setVelocity({v.x, 0, v.z});
    }
    debugLog("animal: pushed into the ground; lifted back on top");
    return;
  }
  if (at.y > lastGround_.y - kFallOutDepth) return;
  transform().setPosition(lastGround_ + engine::Vec3::up() * kPutBackLift);
  if (engine::Rigidbody* body = m_Rigidbody.get()) body->setVelocity({});
  debugLog("animal: fell out of the city; put back where it last stood");
}

float DinoController::bodyMiddleHeight() const {
  auto* capsule = getComponent<engine::CapsuleCollider>();
  if (!capsule) return 0;
  return transform().transformPoint(capsule->center()).y - transform().position().y;
}

void DinoController::applyExtraTurnRotation() {
  // Per physics step, not scaled by the frame time.
  float t = std::clamp(m_ForwardAmount, 0.0f, 1.0f);
  float turnSpeed = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * t;
  transform().rotate(engine::Vec3::up(), turnSpeed * m_TurnAmount * kTurnPerStep);
}

void DinoController::applyEnvironmentVelocity() {
  engine::Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  engine::Vec3 before = body->velocity();
  engine::Vec3 ahead = transform().forward() * MaxSpeed * m_ForwardAmount;
  if (m_Jumping) ahead = ahead + jumpCarry_;
  // A city that holds the animal's height glides it; in one with gravity it keeps falling. A
  // jump in flight keeps its own rise and fall in both.
  forChosenCities(world(), [&](catalogue::Movement m) {
    bool glide = m == catalogue::Movement::HoldHeight && !m_Jumping;
    body->setVelocity(glide ? ahead : engine::Vec3{ahead.x, before.y, ahead.z});
  });
}

void DinoController::takeOff() {
  engine::Rigidbody* body = m_Rigidbody.get();
  if (!body || m_JumpUp <= 0) return;
  // A city that holds the height freezes it: a jump frees it until the animal is down again.
  body->constraints &= ~engine::Rigidbody::kFreezePositionY;
  engine::Vec3 v = body->velocity();
  jumpCarry_ = transform().forward() * m_JumpAhead;
  jumpCarry_.y = 0;
  body->setVelocity({v.x + jumpCarry_.x, m_JumpUp, v.z + jumpCarry_.z});
  m_Jumping = true;
}

void DinoController::land() {
  engine::Rigidbody* body = m_Rigidbody.get();
  // Still rising means the take-off step itself, before the body has left the ground.
  if (body && body->velocity().y > 0.1f) return;
  m_Jumping = false;
  if (body) forChosenCities(world(), [body](catalogue::Movement m) {
    if (m != catalogue::Movement::HoldHeight) return;
    body->constraints |= engine::Rigidbody::kFreezePositionY;
    body->setVelocity({body->velocity().x, 0, body->velocity().z});
  });
}

void DinoController::updateAnimator(engine::Vec3 move) {
  bool walking = m_IsGrounded && move.length() > 0;
  Globalscript::checkMovement = walking;
  engine::Animator* animator = m_Animator.get();
  if (!animator) return;
  float dt = world().time().deltaTime();
  animator->setFloat("Forward", m_ForwardAmount, kAnimDamping, dt);
  animator->setFloat("Turn", m_TurnAmount, kAnimDamping, dt);
  animator->setBool("Fire", fire);
  // While fire is being breathed, the ground flag holds, so the breath plays out.
  const std::string& state = animator->currentState();
  float t = animator->normalizedTime();
  bool breathing = (state == "breath fire" || state == "fly breath fire") && t > 0.2f && t < 0.9f;
  if (!breathing) animator->setBool("OnGround", m_IsGrounded);
  if (!m_IsGrounded)
    if (engine::Rigidbody* body = m_Rigidbody.get()) animator->setFloat("Jump", body->velocity().y);
  animator->speed = walking ? m_AnimSpeedMultiplier : 1.0f;
}

void DinoController::ForceFly() {
  if (engine::Rigidbody* body = m_Rigidbody.get()) body->useGravity = false;
}

void DinoController::setHitCollider(bool on) {
  engine::GameObject* hit = Hit.get();
  if (!hit) return;
  if (auto* box = hit->getComponent<engine::BoxCollider>()) box->setEnabled(on);
}

void DinoController::lockAttackButtons(bool locked) {
  engine::World& w = world();
  for (keys::Kind kind : kKinds)
    if (flagSet(w, keys::modeFlag(kind))) setAttackInteractable(kind, !locked);
}

void DinoController::strike(const char* trigger) {
  if (engine::Animator* animator = m_Animator.get()) animator->setTrigger(trigger);
  setHitCollider(true);
  engine::GameObject* templ = Fire.get();
  engine::GameObject* at = point.get();
  if (!templ || !at) return;
  engine::GameObject& effect = world().instantiate(*templ, at->transform().position(), at->transform().rotation());
  // The effect is made for an animal of scale 1: a grown animal's breath grows with it, so that it
  // leaves its mouth instead of a small puff inside its head.
  effect.transform().setLocalScale(engine::scale(effect.transform().localScale(), at->transform().lossyScale()));
  AttackingEffect = &effect;
}

void DinoController::Atack() {
  strike("Attack");
  debugLog("Instantiae");
  playRoar();
  invoke("DinoHitCollider", Delay);
}

void DinoController::Atack2() {
  strike("Attack2");
  playRoar();
  invoke("DinoHitCollider", Delay);
}

void DinoController::AttackSimple() {
  engine::World& w = world();
  auto attack = [this] {
    if (engine::Animator* animator = m_Animator.get()) animator->setTrigger("Attack1");
    setHitCollider(true);
    playRoar();
  };
  if (!flagSet(w, keys::kChallengeMode)) {
    attack();
    invoke("DinoHitCollider", Delay);
    lockAttackButtons(true);
    return;
  }
  invoke("DinoHitCollider", Delay);
  for (keys::Kind kind : kKinds) {
    if (!flagSet(w, keys::modeFlag(kind))) continue;
    if (kind == keys::Kind::Gorilla) invoke("Apply_Explosion_Force", kExplosionDelay);
    setAttackInteractable(kind, false);
  }

  // Each special attack costs a fifth of the bar; without a bar there is nothing to charge.
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  engine::Image* bar = hud ? hud->HealthBar.get() : nullptr;
  if (!bar) {
    attack();
    return;
  }
  if (bar->fillAmount() > kAttackCost) {
    bar->setFillAmount(bar->fillAmount() - kAttackCost);
    attack();
  } else if (engine::GameObject* message = hud->messageText.get()) {
    // Refused: the button stays locked until DinoHitCollider runs.
    message->setActive(true);
  }
}

void DinoController::DinoHitCollider() {
  disableMessage();
  setHitCollider(false);
  lockAttackButtons(false);
}

void DinoController::Apply_Explosion_Force() {
  if (getParticle) return;  // the last one is still alive
  engine::GameObject* templ = HammerPunch.get();
  engine::GameObject* at = ParticlePos.get();
  if (!templ || !at) return;
  // Runs after the attack has paid, so an attack that empties the bar to 0.2 spawns nothing.
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  if (engine::Image* bar = hud ? hud->HealthBar.get() : nullptr; bar && !(bar->fillAmount() > kAttackCost)) return;
  engine::GameObject& effect = world().instantiate(*templ, at->transform().position(), templ->transform().rotation());
  getParticle = &effect;
  startRoutine(expireParticle(&effect));
  // The push itself belongs to the effect; this component applies no force.
}

engine::Routine DinoController::expireParticle(engine::Ref<engine::GameObject> effect) {
  co_await engine::WaitSeconds{kParticleLifetime};
  if (engine::GameObject* e = effect.get()) world().destroy(*e);
}

void DinoController::disableMessage() {
  Game_Dailogue* hud = Game_Dailogue::instance.get();
  if (engine::GameObject* message = hud ? hud->messageText.get() : nullptr) message->setActive(false);
}

void DinoController::Die() {
  if (engine::GameObject* fx = fireFx.get()) fx->setActive(false);
  if (engine::Rigidbody* body = m_Rigidbody.get()) body->useGravity = true;
  if (engine::Animator* animator = m_Animator.get()) animator->setTrigger("Dead");
  engine::World& w = world();
  if (engine::GameObject* controls = Controls.get()) controls->setActive(false);
  callLive(w, "GameManager", "OnFailAfter", kFailDelay);
  // Last, since between frames a destroy takes effect at once. With them go the delayed calls of
  // this component, so an open attack window never closes.
  if (auto* input = getComponent<DinoInput>()) w.destroy(*input);
  w.destroy(*this);
}

namespace {
const engine::Registration<DinoController> kRegistration([] {
  using D = DinoController;
  return engine::ClassBuilder<D>("DinoController")
      .field("m_Rigidbody", &D::m_Rigidbody)
      .field("m_Animator", &D::m_Animator)
      .field("m_AnimSpeedMultiplier", &D::m_AnimSpeedMultiplier)
      .field("m_GroundCheckDistance", &D::m_GroundCheckDistance)
      .field("GroundLayer", &D::GroundLayer)
      .field("m_IsGrounded", &D::m_IsGrounded)
      .field("m_MovingTurnSpeed", &D::m_MovingTurnSpeed)
      .field("m_StationaryTurnSpeed", &D::m_StationaryTurnSpeed)
      .field("MaxSpeed", &D::MaxSpeed)
      .field("m_TurnAmount", &D::m_TurnAmount)
      .field("m_ForwardAmount", &D::m_ForwardAmount)
      .field("m_GroundNormal", &D::m_GroundNormal)
      .field("fire", &D::fire)
      .field("upButton", &D::upButton)
      .field("downBtn", &D::downBtn)
      .field("m_JumpUp", &D::m_JumpUp)
      .field("m_JumpAhead", &D::m_JumpAhead)
      .field("m_Jumping", &D::m_Jumping)
      .field("getParticle", &D::getParticle)
      .field("HammerPunch", &D::HammerPunch)
      .field("ParticlePos", &D::ParticlePos)
      .field("fireFx", &D::fireFx)
      .field("Controls", &D::Controls)
      .field("Hit", &D::Hit)
      .field("Delay", &D::Delay)
      .field("Fire", &D::Fire)
      .field("point", &D::point)
      .field("AttackingEffect", &D::AttackingEffect)
      .op("ForceFly", &D::ForceFly)
      .op("Atack", &D::Atack)
      .op("Atack2", &D::Atack2)
      .op("AttackSimple", &D::AttackSimple)
      .op("DinoHitCollider", &D::DinoHitCollider)
      .op("Apply_Explosion_Force", &D::Apply_Explosion_Force)
      .op("disableMessage", &D::disableMessage)
      .op("Die", &D::Die)
      .build();
});
}  // namespace
