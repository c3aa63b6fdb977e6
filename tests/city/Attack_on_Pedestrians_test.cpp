// Eating: a meal pays 5, is counted by the victim's name, refills the bar in later levels and
// checks the eating targets of levels 1 to 3.

#include "city/Attack_on_Pedestrians.h"
#include "city/NavMeshMovement.h"
#include "city_fixture.h"
#include "state/saved_keys.h"

namespace city_test {
namespace {

// Drives meals through real collisions: a floating cube slides into the animal's fixed box, and
// the tests read what the meal left in the static counters of Globalscript and Game_Dailogue, on
// the dialogue's texts and bar, and in the name lists of the eater. A change of score is the
// signal that a meal has happened. The dialogue, the stored mode and level, the targets and the
// lists are set before the first meal that depends on them.
class EatingTest : public CityTest {
 protected:
  // Member initialisers run after CityTest's constructor, so the world already has its physics and
  // ground here. The animal must stay declared before the eater, which is added to it.
  GameObject& animal = standing("Animal", {0, 0, 0}, {2, 2, 2});
  Attack_on_Pedestrians& eater = animal.addComponent<Attack_on_Pedestrians>();

  EatingTest() { animal.tag = "Player"; }

  /// A display object named `name`, hidden, for the counting lists.
  engine::Ref<GameObject> display(const std::string& name) {
    // Starts hidden, so that finding it active later proves a meal revealed it.
    GameObject& o = world->createObject(name);
    o.setActive(false);
    return &o;
  }
  /// A victim named `name` tagged `tag` walking into the animal; true once eaten.
  GameObject& victim(const std::string& name, const std::string& tag = "Male") {
    // The cube's face starts 1.5 m from the animal's (3 - 0.5 - 1), so at 3 m/s they meet after
    // half a second. The mover is first named after its tag ("MaleBody"), so the name that meals
    // are counted by is put in afterwards.
    GameObject& v = mover(tag, {0, 1, 3}, {0, 0, -3});
    v.name = name;
    return v;
  }
  // False both for a victim that is never eaten and for a meal that pays anything but 5. The
  // comparison comes after the victim is gone and one more step has run, so a second payment in
  // that step fails it too.
  bool eat(const std::string& name, const std::string& tag = "Male") {
    float before = Globalscript::Score;
    GameObject& v = victim(name, tag);
    for (int i = 0; i < 60 && Globalscript::Score == before; ++i) steps(1);
    world->destroy(v);
    steps(1);
    return Globalscript::Score == before + 5;
  }
  // Sets only this kind's flag and clears no other, so a test should call it for one kind.
  void play(keys::Kind kind, int level) {
    world->store().setInt(keys::modeFlag(kind), 1);
    world->store().setInt(keys::currentLevel(kind), level);
  }
};

TEST_F(EatingTest, EatingWhileStandingPays5AndTakesTheWalkerOutForTenSeconds) {
  popups(3);
  Globalscript::checkMovement = false;
  GameObject& start = world->createObject("Route");
  // The only waypoint lies at x = 8 while the victim walks along x = 0, so the position at the end
  // tells a return to the route from a reappearance on the spot.
  world->createObject("First", &start).transform().setPosition({8, 0, 8});
  GameObject& man = victim("Man");
  auto& walker = man.addComponent<NavMeshMovement>();
  walker.MovingPoints = &start;
  for (int i = 0; i < 60 && Globalscript::Score == 0; ++i) steps(1);
  EXPECT_FLOAT_EQ(Globalscript::Score, 5);
  EXPECT_EQ(shownPopups(), "+5");
  EXPECT_TRUE(sounding("HelpSource"));
  EXPECT_EQ(eater.checkName, "Man");
  steps(2);
  EXPECT_FALSE(man.activeSelf());
  EXPECT_FALSE(walker.IsLive);
  // With the two steps above, 9.84 s have passed since the meal; the next 0.3 s carry it to 10.14
  // s, so the two checks bracket the ten seconds.
  seconds(9.8f);
  EXPECT_FALSE(man.activeSelf());
  seconds(0.3f);
  EXPECT_TRUE(man.activeSelf());
  EXPECT_FLOAT_EQ(man.transform().position().x, 8);  // back at its first waypoint
}

TEST_F(EatingTest, MealsAreCountedByNameInEveryListThatHasTheName) {
  Game_Dailogue& hud = dialogue();
  // "Cow" stands in two lists as two separate objects, so one meal must raise both counts.
  eater.animals = {display("Cow"), display("Goat")};
  eater.Pedestrians = {display("Cow")};
  eater.Dinos = {display("Raptor")};
  ASSERT_TRUE(eat("Cow"));
  EXPECT_EQ(Globalscript::animalsCount, 1);
  EXPECT_EQ(Globalscript::pedestriansCount, 1);
  EXPECT_TRUE(eater.animals[0]->activeSelf());
  EXPECT_EQ(hud.animalsText->text, "1");
  ASSERT_TRUE(eat("Raptor", "Female"));
  EXPECT_EQ(Globalscript::animalsCount, 2);  // dinosaurs count as animals
  ASSERT_TRUE(eat("Stranger"));
  // The stranger is in no list: the meal still pays, but the sum stays at 2 animals and 1
  // pedestrian.
  EXPECT_EQ(Globalscript::animalsCount + Globalscript::pedestriansCount, 3);
  seconds(2.1f);
  EXPECT_FALSE(eater.animals[0]->activeSelf());
  EXPECT_FALSE(eater.Dinos[0]->activeSelf());
}

TEST_F(EatingTest, LevelOneMeetsTheAnimalTargetAndHoldsTheCountThere) {
  Game_Dailogue& hud = dialogue(0.5f);
  play(keys::Kind::Dino, 1);
  Globalscript::totalTarget = 2;
  eater.animals = {display("Cow")};
  ASSERT_TRUE(eat("Cow"));
  EXPECT_FALSE(Game_Dailogue::checkTarget);
  ASSERT_TRUE(eat("Cow"));
  EXPECT_TRUE(Game_Dailogue::checkTarget);
  // One meal beyond the target of 2 still pays its 5, while the count below must stay at 2.
  ASSERT_TRUE(eat("Cow"));
  EXPECT_EQ(Globalscript::animalsCount, 2);
  EXPECT_EQ(hud.animalsText->text, "2");
  EXPECT_FLOAT_EQ(hud.HealthBar->fillAmount(), 1);  // 0.2 a meal, clamped
  // Growth goes on when the count is held: three meals at about 0.001 each.
  EXPECT_NEAR(animal.transform().localScale().x, 1.003f, 1e-5f);
}

TEST_F(EatingTest, LevelThreeWaitsForBothCountsAndRaisesTheBarByATenth) {
  Game_Dailogue& hud = dialogue(0.5f);
  play(keys::Kind::Dino, 3);
  Globalscript::totalTarget = 1;
  Globalscript::totalTarget1 = 1;
  eater.animals = {display("Cow")};
  eater.Pedestrians = {display("Man")};
  ASSERT_TRUE(eat("Cow"));
  EXPECT_FALSE(Game_Dailogue::checkTarget);
  // Read after one meal, from a bar that began at 0.5: 0.5 + 0.1.
  EXPECT_NEAR(hud.HealthBar->fillAmount(), 0.6f, 1e-5f);
  ASSERT_TRUE(eat("Man"));
  EXPECT_TRUE(Game_Dailogue::checkTarget);
  EXPECT_EQ(hud.pedestriansText->text, "1");
}

TEST_F(EatingTest, AGorillaInLevelFiveRefillsTheBarAndTestsNoTarget) {
  Game_Dailogue& hud = dialogue(0.5f);
  play(keys::Kind::Gorilla, 5);
  // With a target of 0 even a count of 0 would meet it, so checkTarget staying false shows that no
  // comparison was made.
  Globalscript::totalTarget = 0;
  ASSERT_TRUE(eat("Man"));
  EXPECT_NEAR(hud.HealthBar->fillAmount(), 0.7f, 1e-5f);
  EXPECT_FALSE(Game_Dailogue::checkTarget);
}

TEST_F(EatingTest, AVictimWithABodyIsPushedAlongTheAnimalsForwardAxisOrNotAtAll) {
  eater.pushForce = 100000;  // N over one step: 4 m/s on the victim's 500 kg
  for (int direction : {0, 7}) {
    eater.forcedirection = direction;
    // Read afresh each round, since the second begins with the first meal's 5 already on the
    // score.
    float before = Globalscript::Score;
    GameObject& v = victim("Goat");
    for (int i = 0; i < 60 && Globalscript::Score == before; ++i) steps(1);
    // A force shows in the velocity only once the physics has stepped.
    steps(2);
    if (direction == 0) {
      EXPECT_GT(body(v)->velocity().z, 1);
    } else {
      EXPECT_LT(body(v)->velocity().z, 1);  // only the bounce off the animal
      EXPECT_TRUE(world->log().contains("Direction :7"));
    }
    world->destroy(v);
    steps(1);
  }
}

}  // namespace
}  // namespace city_test
