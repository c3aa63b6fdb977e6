/*
 * Calls DinoController's attack methods directly and checks what they change: animation, hit
 * collider, effects, button lock and, in challenge mode, the energy bar. Most checks sit just
 * inside or just past a time limit, either the attack window of kDelay or the hammer effect's one
 * second, reached by running fixed steps. The mode flags live in each rig's own world, but the
 * selection indices are static and outlive it, so the rig sets them and puts them back.
 */
#include <gtest/gtest.h>

#include "animal/animal_rig.h"
#include "level/Game_Dailogue.h"
#include "level/ScriptHolder.h"
#include "level/ScriptHolder_Three.h"
#include "level/ScriptHolder_Two.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/canvas/canvas_controls.h"
#include "state/Globalscript.h"

using animal_test::AnimalRig;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kDelay = 0.6f;  // seconds of an attack window

// The animal with everything its attacks reach: a hit collider, effect templates and spawn
// points, the HUD's energy bar and message, and each kind's set-up holder with one attack
// button at the selected index.
struct AttackRig : AnimalRig {
  GameObject& hit = world->createObject("Hit", &animal);
  engine::BoxCollider& hitBox = hit.addComponent<engine::BoxCollider>();
  GameObject& templates = world->createObject("Templates");
  GameObject& fire = world->createObject("FireBreath", &templates);
  GameObject& hammer = world->createObject("HammerPunch", &templates);
  GameObject& mouth = world->createObject("Mouth", &animal);
  GameObject& fists = world->createObject("Fists", &animal);
  GameObject& fireFx = world->createObject("FireFx", &animal);
  GameObject& controls = world->createObject("Controls");
  GameObject& hud = world->createObject("HUD");
  Game_Dailogue& dialogue = hud.addComponent<Game_Dailogue>();
  engine::Image& bar = world->createObject("HealthBar", &hud).addComponent<engine::Image>();
  GameObject& message = world->createObject("Message", &hud);
  engine::Button* buttons[3] = {};  // dinosaur, gorilla, snake

  AttackRig(const char* kind, bool challenge, int selected = 2) : AnimalRig(1) {
    world->store().setInt(kind, 1);
    world->store().setInt(keys::kChallengeMode, challenge ? 1 : 0);
    Dino_Selection_ZR::playerSelectionIndex = Gorilla_Selection_ZR::playerSelectionIndex =
        Snake_Selection_ZR::playerSelectionIndex = selected;
    hit.tag = "Head";
    hit.transform().setLocalPosition({0, 1, 1.5f});
    // Starts off, so finding it on later shows that an attack switched it on.
    hitBox.setEnabled(false);
    // The templates sit under an inactive parent, so a copy is active in the hierarchy only if it
    // is not left under it.
    templates.setActive(false);
    mouth.transform().setLocalPosition({0, 1.5f, 1});
    mouth.transform().setLocalRotation(engine::Quat::euler(10, 0, 0));
    fists.transform().setLocalPosition({0, 0, 2});
    // Mouth and hammer template are turned differently so that tests can tell the source of a
    // rotation: the fire effect takes the mouth's, the hammer effect keeps its template's.
    hammer.transform().setLocalRotation(engine::Quat::euler(0, 90, 0));
    message.setActive(false);
    addHolder<ScriptHolder>(0, selected);
    addHolder<ScriptHolder_Two>(1, selected);
    addHolder<ScriptHolder_Three>(2, selected);
    controller.Hit = &hit;
    controller.Delay = kDelay;
    controller.Fire = &fire;
    controller.point = &mouth;
    controller.HammerPunch = &hammer;
    controller.ParticlePos = &fists;
    controller.fireFx = &fireFx;
    controller.Controls = &controls;
    dialogue.HealthBar = &bar;
    dialogue.messageText = &message;
    // Comes after all the wiring, so this step already finds the controller's and dialogue's
    // fields filled.
    steps(1);
  }
  // Resets the static indices, or the next test in the process would start with this rig's
  // selection.
  ~AttackRig() {
    Dino_Selection_ZR::playerSelectionIndex = Gorilla_Selection_ZR::playerSelectionIndex =
        Snake_Selection_ZR::playerSelectionIndex = 0;
  }

  template <class Holder>
  void addHolder(int kind, int selected) {
    GameObject& o = world->createObject("Holder" + std::to_string(kind));
    auto& holder = o.addComponent<Holder>();
    // Only the selected slot gets a button. With `selected` 2 the list has three slots and 0 and 1
    // stay as resize made them, so reading a wrong index would not find the button.
    holder.Attack.resize(selected + 1);
    GameObject& button = world->createObject("Attack", &controls);
    buttons[kind] = &button.addComponent<engine::Button>();
    holder.Attack[selected] = &button;
  }

  int count(const std::string& name) const {
    int n = 0;
    // Counts root objects only: the templates carry the same names but have a parent, so just the
    // spawned copies are counted.
    world->forEachObject([&](GameObject& o) { n += o.name == name && !o.parent(); });
    return n;
  }
  // Rounds to the nearest step, since a float quotient slightly under a whole number would lose a
  // step if cut off.
  void seconds(float s) { steps(static_cast<int>(std::lround(s / engine::Time::kFixedStep))); }
};

TEST(DinoAttacks, AtackStrikesBreathesFireAndRoarsForOneWindow) {
  AttackRig rig(keys::kDinoMode.data(), false);
  rig.controller.Atack();
  EXPECT_TRUE(rig.hitBox.enabled());
  EXPECT_TRUE(rig.world->log().contains("Instantiae"));
  GameObject* effect = rig.controller.AttackingEffect.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name, "FireBreath");
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_EQ(effect->transform().position(), rig.mouth.transform().position());
  EXPECT_LT(engine::angleBetween(effect->transform().rotation(), rig.mouth.transform().rotation()), 1e-3f);
  rig.steps(1);
  EXPECT_EQ(rig.animator.currentState(), "Attack");

  // The window is still open just before 0.6 s; the next 0.06 s carries the time past it.
  rig.seconds(kDelay - 0.04f);
  EXPECT_TRUE(rig.hitBox.enabled());
  rig.seconds(0.06f);
  EXPECT_FALSE(rig.hitBox.enabled());
  EXPECT_EQ(rig.count("FireBreath"), 1) << "the effect stays";
}

TEST(DinoAttacks, AGrownAnimalsEffectGrowsWithItAtItsMouth) {
  AttackRig rig(keys::kDinoMode.data(), false);
  // The mouth's offset of 1.5 up and 1 ahead grows to 3.75 and 2.5, so an effect placed by the
  // ungrown offset would miss it.
  rig.animal.transform().setLocalScale({2.5f, 2.5f, 2.5f});
  rig.controller.Atack();
  GameObject* effect = rig.controller.AttackingEffect.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->transform().lossyScale().x, 2.5f, 1e-4f);
  EXPECT_NEAR(effect->transform().lossyScale().z, 2.5f, 1e-4f);
  EXPECT_LT(engine::distance(effect->transform().position(), rig.mouth.transform().position()), 1e-4f);
}

TEST(DinoAttacks, Atack2PlaysItsOwnAnimationWithoutTheLogLine) {
  AttackRig rig(keys::kDinoMode.data(), false);
  rig.controller.Atack2();
  rig.steps(1);
  EXPECT_EQ(rig.animator.currentState(), "Attack2");
  EXPECT_TRUE(rig.hitBox.enabled());
  EXPECT_FALSE(rig.world->log().contains("Instantiae"));
  EXPECT_NE(rig.controller.AttackingEffect.get(), nullptr);
}

TEST(DinoAttacks, AttackSimpleLocksOnlyTheChosenKindsButtonForTheWindow) {
  struct Case {
    const char* flag;
    int kind;
  };
  for (Case c : {Case{"dino_Mode", 0}, Case{"gorilla_Mode", 1}, Case{"snake_Mode", 2}}) {
    for (bool challenge : {false, true}) {
      AttackRig rig(c.flag, challenge);
      rig.controller.AttackSimple();
      rig.steps(1);
      EXPECT_EQ(rig.animator.currentState(), "Attack1") << c.flag;
      EXPECT_TRUE(rig.hitBox.enabled()) << c.flag;
      // All three kinds have a button at the selected index, so locking by index alone, without
      // regard to the mode flag, would show here.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(rig.buttons[k]->interactable, k != c.kind) << c.flag << " " << k;
      rig.seconds(kDelay);
      EXPECT_TRUE(rig.buttons[c.kind]->interactable) << c.flag;
      EXPECT_FALSE(rig.hitBox.enabled()) << c.flag;
      // One attack costs 0.2 of the bar in challenge mode and nothing otherwise.
      EXPECT_FLOAT_EQ(rig.bar.fillAmount(), challenge ? 0.8f : 1.0f) << c.flag;
    }
  }
}

TEST(DinoAttacks, ChallengeEnergyGoesByFifthsInSinglePrecisionAndRefusesTheSixth) {
  AttackRig rig(keys::kDinoMode.data(), true);
  // 0.6f - 0.2f rounds up to 0.40000004f, which is why the fifth attack still pays.
  const float expected[] = {0.8f, 0.6f, 0.40000004f, 0.20000003f};
  for (float fill : expected) {
    rig.controller.AttackSimple();
    // Compared exactly, because the last rounded digit decides whether the fifth attack is paid
    // for.
    EXPECT_EQ(rig.bar.fillAmount(), fill);
    rig.seconds(kDelay);
  }
  rig.controller.AttackSimple();  // 0.20000003 is still above 0.2
  // Not compared with zero: 0.20000003 - 0.2 leaves about 0.00000003.
  EXPECT_LT(rig.bar.fillAmount(), 1e-6f);
  rig.seconds(kDelay);

  // The sixth attack is refused: no trigger, no hit collider, no further charge. The button lock
  // and the message still run for one window.
  rig.controller.AttackSimple();
  EXPECT_FALSE(rig.animator.getTrigger("Attack1"));
  EXPECT_LT(rig.bar.fillAmount(), 1e-6f);
  EXPECT_TRUE(rig.message.activeSelf());
  EXPECT_FALSE(rig.hitBox.enabled());
  EXPECT_FALSE(rig.buttons[0]->interactable) << "locked until the window closes";
  rig.seconds(kDelay);
  EXPECT_FALSE(rig.message.activeSelf());
  EXPECT_TRUE(rig.buttons[0]->interactable);
}

TEST(DinoAttacks, GorillaHammerPunchNeedsEnergyLeftAfterPaying) {
  struct Case {
    const char* name;
    bool challenge;
    float fill;
    int effects;
  };
  // The bar is judged after paying: 1.0 drops to 0.8 and earns the effect, while 0.4 drops to 0.2
  // and does not, though it covered the cost. Free mode leaves the bar full and still gives no
  // effect, so a full bar alone is not enough.
  const Case cases[] = {
      {"full bar", true, 1.0f, 1},
      {"bar at 0.4 pays down to 0.2", true, 0.4f, 0},
      {"free mode", false, 1.0f, 0},
  };
  for (const Case& c : cases) {
    AttackRig rig(keys::kGorillaMode.data(), c.challenge);
    rig.bar.setFillAmount(c.fill);
    rig.controller.AttackSimple();
    rig.seconds(0.98f);
    EXPECT_EQ(rig.count("HammerPunch"), 0) << c.name << ": not before a second";
    rig.seconds(0.04f);
    EXPECT_EQ(rig.count("HammerPunch"), c.effects) << c.name;
    if (c.effects) {
      GameObject* effect = rig.controller.getParticle.get();
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->transform().position(), rig.fists.transform().position());
      EXPECT_LT(engine::angleBetween(effect->transform().rotation(), rig.hammer.transform().rotation()), 1e-3f);
      // About 2.04 s after the attack: one second until the effect appears and one second of life,
      // with a small margin for each.
      rig.seconds(1.02f);
      EXPECT_EQ(rig.count("HammerPunch"), 0) << c.name << ": gone a second later";
      // The controller's handle reads null once the effect is destroyed, so it can be tested after
      // the effect's end.
      EXPECT_EQ(rig.controller.getParticle.get(), nullptr);
    }
  }
}

TEST(DinoAttacks, ASecondGorillaAttackWithinTheSecondFindsTheFirstEffectAlive) {
  AttackRig rig(keys::kGorillaMode.data(), true);
  rig.controller.AttackSimple();
  rig.seconds(0.5f);
  // Called on the controller itself, so the button, still locked inside its 0.6 s window, does not
  // stop it. Both attacks pay, which is why the bar ends at 0.6.
  rig.controller.AttackSimple();
  rig.seconds(0.52f);
  EXPECT_EQ(rig.count("HammerPunch"), 1);
  GameObject* first = rig.controller.getParticle.get();
  // Now 1.52 s in, past the second attack's own one-second mark at 1.5 s. The first effect, there
  // since about 1 s, is still the only one; by 2.12 s it is gone and no other has followed.
  rig.seconds(0.5f);  // the second call came while the first effect lived
  EXPECT_EQ(rig.count("HammerPunch"), 1);
  EXPECT_EQ(rig.controller.getParticle.get(), first);
  rig.seconds(0.6f);
  EXPECT_EQ(rig.count("HammerPunch"), 0);
  EXPECT_FLOAT_EQ(rig.bar.fillAmount(), 0.6f);
}

TEST(DinoAttacks, WithoutAHudTheAttackGoesUncharged) {
  AttackRig rig(keys::kDinoMode.data(), true);
  // The bar and the message are children of the HUD and go with it. Challenge mode is on, so the
  // attack would otherwise be charged.
  rig.world->destroy(rig.hud);
  rig.steps(1);
  rig.controller.AttackSimple();
  rig.steps(1);
  EXPECT_EQ(rig.animator.currentState(), "Attack1");
  rig.seconds(kDelay);
  EXPECT_FALSE(rig.hitBox.enabled());
}

TEST(DinoAttacks, DyingInAnAttackWindowLeavesTheHitColliderOn) {
  AttackRig rig(keys::kDinoMode.data(), false);
  rig.stick(0, 1);
  rig.steps(5);
  bool moving = Globalscript::checkMovement;
  rig.controller.AttackSimple();
  // Cleared first so that the check below proves Die switched gravity on.
  rig.body.useGravity = false;
  rig.controller.Die();
  EXPECT_TRUE(rig.body.useGravity);
  EXPECT_FALSE(rig.fireFx.activeSelf());
  EXPECT_FALSE(rig.controls.activeSelf());
  // The components are looked up only after a step, which lets their removal take effect.
  rig.steps(1);
  EXPECT_EQ(rig.animal.getComponent<DinoController>(), nullptr);
  EXPECT_EQ(rig.animal.getComponent<DinoInput>(), nullptr);
  EXPECT_EQ(DinoController::instance.get(), nullptr);
  EXPECT_EQ(rig.animator.currentState(), "Dead");
  // Twice the window has passed, yet the collider stays on and the button locked: closing the
  // window is the controller's work, and the controller is gone.
  rig.seconds(kDelay * 2);
  EXPECT_TRUE(rig.hitBox.enabled());
  EXPECT_FALSE(rig.buttons[0]->interactable);
  EXPECT_EQ(Globalscript::checkMovement, moving) << "keeps its last value";
}

TEST(DinoAttacks, AHitObjectWithoutABoxIsSkipped) {
  AttackRig rig(keys::kDinoMode.data(), false);
  GameObject& bare = rig.world->createObject("Bare", &rig.animal);
  rig.controller.Hit = &bare;
  rig.controller.Atack();
  // Cleared between the two attacks, so only Atack spawns fire and the count stays at one. hitBox
  // stays off throughout because Hit now points at the bare object.
  rig.controller.Fire = nullptr;
  rig.controller.Atack2();
  rig.seconds(kDelay);
  EXPECT_FALSE(rig.hitBox.enabled());
  EXPECT_EQ(rig.count("FireBreath"), 1);
}

}  // namespace
