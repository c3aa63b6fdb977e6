/*
 * Plays attacks on a dressed animal in a stepped world and checks the AttackBlast each one leaves:
 * when it appears, where, how large and for how long. The rig builds and dresses the animal; a
 * test then sets an animator trigger, steps the world and searches it for blasts, since nothing
 * hands them over. The dinosaur is the counter-case, carrying no AttackFx and leaving no blast.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "animal/AttackBlast.h"
#include "animal/AttackFx.h"
#include "animal/DinoController.h"
#include "content/animal_setup.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::Vec3;
using Style = AttackBlast::Style;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A dressed animal of a kind, standing at a turned pose and grown by `scale`, as a level has it.
struct DressedRig {
  // Declared before `animal`, which is created in it: members initialise in declaration order.
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  GameObject& animal = world->createObject("Player");

  DressedRig(keys::Kind kind, float scale) {
    animal.addComponent<engine::CapsuleCollider>();
    animal.addComponent<engine::Rigidbody>();
    animal.addComponent<engine::Animator>();
    animal.addComponent<DinoController>();
    for (const char* part : {"Head", "Tail"}) world->createObject(part, &animal).addComponent<engine::BoxCollider>();
    for (const char* part : {"Mouth", "Fists", "FireFx"}) world->createObject(part, &animal);
    // Effects are loaded before the animal is dressed. These checks are EXPECT_ because gtest's
    // ASSERT_ macros cannot be used in a constructor, so after a failed set-up the test still runs
    // on.
    EXPECT_EQ(content::loadAnimalEffects(*world), std::nullopt);
    content::DressedAnimal made = content::dressAnimal(animal, kind, 0);
    EXPECT_NE(made.controller, nullptr) << made.error;
    // Dressing lifts the pivot a hair; the level then places and grows the animal.
    animal.transform().setLocalPosition({12, 0.5f, -7});
    // The turn and the place away from the origin make a blast that ignores the animal's pose fail
    // the checks.
    animal.transform().setLocalRotation(engine::Quat::angleAxis(60, Vec3::up()));
    animal.transform().setLocalScale({scale, scale, scale});
  }

  // Searches afresh on each call. Don't keep the pointers across a run, which may destroy the
  // blasts.
  std::vector<AttackBlast*> blasts() {
    std::vector<AttackBlast*> found;
    world->forEachObject([&](GameObject& o) {
      if (auto* b = o.getComponent<AttackBlast>()) found.push_back(b);
    });
    return found;
  }
  engine::Animator& animator() { return *animal.getComponent<engine::Animator>(); }
  // The result of find is used unchecked, so `part` must name a child made in the constructor.
  Vec3 at(const char* part) { return animal.find(part)->transform().position(); }
};

enum class Place { Ground, Chest, Mouth };

// The trigger also serves as the expected name of the animator state it leads to.
struct AttackCase {
  keys::Kind kind;
  const char* trigger;  // the attack's animation trigger
  const char* label;    // the attack's name on its button
  Style style;
  Place place;
};

}  // namespace

TEST(AttackFx, EachAttackLeavesItsBlastWhereItsBlowLandsGrownWithTheAnimalAndGoneAfterItsTime) {
  const AttackCase cases[] = {
      {keys::Kind::Gorilla, "Attack1", "PUNCH", Style::Burst, Place::Chest},
      {keys::Kind::Gorilla, "Attack", "SMASH", Style::DustRing, Place::Ground},
      {keys::Kind::Gorilla, "Attack2", "SLAM", Style::ShockRing, Place::Ground},
      {keys::Kind::Snake, "Attack1", "STRIKE", Style::Streak, Place::Mouth},
      {keys::Kind::Snake, "Attack", "BITE", Style::Bite, Place::Mouth},
      {keys::Kind::Snake, "Attack2", "WHIP", Style::Whip, Place::Mouth},
  };
  for (const AttackCase& c : cases)
    for (float scale : {1.0f, 4.0f}) {
      SCOPED_TRACE(std::string(c.label) + " at scale " + std::to_string(scale));
      DressedRig rig(c.kind, scale);
      testing_support::run(*rig.world, 2, kDt);
      ASSERT_TRUE(rig.blasts().empty()) << "standing makes no blast";
      rig.animator().setTrigger(c.trigger);
      int frames = 0;
      // Stops at the first blast, so the checks below see it in the frame it was found. The cap of
      // 600 frames, 10 seconds at kDt, turns an attack without a blast into a failure instead of
      // an endless loop.
      while (rig.blasts().empty() && frames < 600) {
        testing_support::run(*rig.world, 1, kDt);
        ++frames;
      }
      ASSERT_EQ(rig.blasts().size(), 1u);
      EXPECT_EQ(rig.animator().currentState(), c.trigger);
      EXPECT_GE(rig.animator().normalizedTime(), AttackFx::kBlowAt) << "not before the blow";
      AttackBlast& blast = *rig.blasts().front();
      EXPECT_EQ(blast.style(), c.style);

      const engine::Transform& t = blast.transform();
      float reach = rig.animal.getComponent<AttackFx>()->reach;
      EXPECT_NEAR(t.lossyScale().x, reach * scale, 1e-3f) << "a grown animal's blast grows with it";
      Vec3 fists = rig.at("Fists"), mouth = rig.at("Mouth"), feet = rig.animal.transform().position();
      switch (c.place) {
        case Place::Ground:  // on the ground where the fists come down
          // Heights are zeroed to compare only the ground positions. The tolerance grows with the
          // animal: 0.001 at scale 1, 0.004 at scale 4.
          EXPECT_NEAR(engine::distance({t.position().x, 0, t.position().z}, {fists.x, 0, fists.z}), 0, 1e-3f * scale);
          EXPECT_NEAR(t.position().y, feet.y, 0.05f * scale);
          break;
        case Place::Chest:  // at the fists' reach, off the ground and below the mouth
          EXPECT_NEAR(engine::distance({t.position().x, 0, t.position().z}, {fists.x, 0, fists.z}), 0, 1e-3f * scale);
          EXPECT_GT(t.position().y, feet.y + 0.2f * scale);
          EXPECT_LT(t.position().y, mouth.y);
          break;
        case Place::Mouth:
          EXPECT_NEAR(engine::distance(t.position(), mouth), 0, 1e-3f * scale);
          break;
      }
      // Turned with the animal, so that it reaches out the way the animal faces.
      Vec3 ahead = t.rotation() * Vec3::forward(), facing = rig.animal.transform().rotation() * Vec3::forward();
      // The dot product of two unit vectors reaches 1 only when they point the same way.
      EXPECT_NEAR(engine::dot(ahead, facing), 1, 1e-4f);
      // Drawn pieces only: nothing that takes part in physics.
      bool drawn = false;
      // A std::function rather than `auto`, because the lambda calls itself for the children.
      std::function<void(GameObject&)> look = [&](GameObject& o) {
        EXPECT_EQ(o.getComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(o.getComponent<engine::Collider>(), nullptr);
        if (auto* r = o.getComponent<engine::MeshRenderer>(); r && o.activeInHierarchy() && r->resolve()) drawn = true;
        for (GameObject* child : o.children()) look(*child);
      };
      look(blast.gameObject());
      EXPECT_TRUE(drawn) << "it shows something";

      int lifeFrames = static_cast<int>(AttackBlast::kLifetime / kDt);
      // The cast drops any part of a frame, so the checks leave a margin on both sides: two frames
      // short of the lifetime, then one frame past it. After this `blast` and `t` may refer to a
      // destroyed object, so only a new search is used.
      testing_support::run(*rig.world, lifeFrames - 2, kDt);
      EXPECT_EQ(rig.blasts().size(), 1u) << "still there just before its time";
      testing_support::run(*rig.world, 3, kDt);
      EXPECT_TRUE(rig.blasts().empty()) << "gone after its time";
    }
}

TEST(AttackFx, EveryPressMakesOneBlastAndTheDinosaurKeepsItsOwnEffects) {
  DressedRig gorilla(keys::Kind::Gorilla, 3);
  for (int press = 1; press <= 2; ++press) {
    gorilla.animator().setTrigger("Attack2");
    // The second press comes 1.7 s after the first, so a count of one in round two also shows that
    // the first blast did not last that long.
    testing_support::runSeconds(*gorilla.world, 0.7f, kDt);
    EXPECT_EQ(gorilla.blasts().size(), 1u) << "press " << press << ": one blast per blow, the last one gone";
    testing_support::runSeconds(*gorilla.world, 1.0f, kDt);
  }
  testing_support::runSeconds(*gorilla.world, 1.0f, kDt);
  EXPECT_TRUE(gorilla.blasts().empty()) << "the attack over, nothing lingers";

  DressedRig dinosaur(keys::Kind::Dino, 3);
  EXPECT_EQ(dinosaur.animal.getComponent<AttackFx>(), nullptr);
  dinosaur.animator().setTrigger("Attack2");
  testing_support::runSeconds(*dinosaur.world, 1.0f, kDt);
  EXPECT_TRUE(dinosaur.blasts().empty());
}
