// The props of the city: knocked by the animal, they fly off along their own axes, pay when the
// animal moves, sound, and vanish or settle 3 seconds after they land.

#include <functional>
#include <string>
#include <vector>

#include "city/Barrel.h"
#include "city/Box.h"
#include "city/Busstop.h"
#include "city/Cars.h"
#include "city/Electricitypole.h"
#include "city/Embralla.h"
#include "city/GasPipeline.h"
#include "city/MetalFence.h"
#include "city/PropDebris.h"
#include "city/StreetLightpole.h"
#include "city/Tree.h"
#include "city/WoodFence.h"
#include "city/corn.h"
#include "city/wallHited.h"
#include "city_fixture.h"

namespace city_test {
namespace {

// Knocks each kind of city prop with a moving body and checks its pay, sound, latch and ending.
// Most of the props sit in one table, whose rows say how to add the component and what to expect;
// the tests stand a prop per row 5 m apart and walk a body into it with touch(). Pay and the
// animal's movement go through the static Globalscript::Score and checkMovement, so a test sets
// the flag it relies on and, where pay adds up over several props, compares differences.
enum class Ending { Hide, Settle };

// The component is added through a function because every row has its own type, and the score is
// not spelled alike in all of them (wallHited has Score). Rows are filled by position, so a new
// field has to go into each row in the same place.
struct Member {
  const char* name;
  std::function<void(GameObject&)> add;  // puts the member on the prop, with a score of 2 where it has one
  float pays;                            // what a knock by the moving animal pays
  Ending ending;
  const char* sound;                     // the catalogue's source, or null
};

// Built on the first call and kept for the whole run, so references to its rows stay valid.
const std::vector<Member>& members() {
  static const std::vector<Member> all = {
      {"WoodFence", [](GameObject& o) { o.addComponent<WoodFence>().score = 2; }, 2, Ending::Hide, "MetalFenceSource"},
      {"MetalFence", [](GameObject& o) { o.addComponent<MetalFence>().score = 2; }, 2, Ending::Hide, "MetalFenceSource"},
      {"StreetLightpole", [](GameObject& o) { o.addComponent<StreetLightpole>(); }, 0.1f, Ending::Hide, "PoleSource"},
      {"Tree", [](GameObject& o) { o.addComponent<Tree>().score = 2; }, 2, Ending::Hide, nullptr},
      {"Electricitypole", [](GameObject& o) { o.addComponent<Electricitypole>(); }, 0, Ending::Settle, nullptr},
      {"Embralla", [](GameObject& o) { o.addComponent<Embralla>(); }, 0, Ending::Settle, nullptr},
      {"GasPipeline", [](GameObject& o) { o.addComponent<GasPipeline>().score = 2; }, 2, Ending::Hide, "MetalFenceSource"},
      {"Box", [](GameObject& o) { o.addComponent<Box>().score = 2; }, 2, Ending::Hide, "Gascylindersource"},
      {"Busstop", [](GameObject& o) { o.addComponent<Busstop>(); }, 0, Ending::Settle, nullptr},
      {"wallHited", [](GameObject& o) { o.addComponent<wallHited>().Score = 2; }, 2, Ending::Settle,
       "BrickWallCollisionSource"},
  };
  return all;
}

class PropsTest : public CityTest {
 protected:
  /// Runs steps until the prop has a rigid body (or is hidden); false after 2 s without.
  bool knockedWithin(GameObject& prop) {
    for (int i = 0; i < 100; ++i) {
      // standing() gives a prop no rigid body, so one appearing is the sign of a knock. Props that
      // are replaced at once, such as the car, are hidden instead. A prop that still has a body
      // from earlier returns true without any new contact.
      if (body(prop) || !prop.activeSelf()) return true;
      steps(1);
    }
    return false;
  }
  /// A body tagged `tag` walking into the prop from 1.2 m behind it, then taken
  /// away once the prop is knocked.
  bool touch(GameObject& prop, const std::string& tag = "Player") {
    // The cube's bottom clears the prop's base by 0.05 m. For a prop 0.3 m deep the gap is 1.2 -
    // 0.5 - 0.15 = 0.55 m, closed in about 0.28 seconds at 2 m/s.
    GameObject& m = mover(tag, prop.transform().position() + Vec3{0, 0.55f, -1.2f}, {0, 0, 2});
    bool knocked = knockedWithin(prop);
    world->destroy(m);
    return knocked;
  }
};

TEST_F(PropsTest, TheMovingAnimalKnocksEveryMemberWhichPaysAndSounds) {
  popups(3);
  Globalscript::checkMovement = true;
  float x = 0;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    GameObject& prop = standing(m.name, {x += 5, 0, 0}, {1, 2, 0.3f});
    m.add(prop);
    float before = Globalscript::Score;
    ASSERT_TRUE(touch(prop));
    // Score keeps adding up over the loop, so only this prop's share is compared. The tolerance
    // covers the rounding of amounts such as 0.1.
    EXPECT_NEAR(Globalscript::Score - before, m.pays, 1e-5f);
    if (m.sound) {
      EXPECT_TRUE(sounding(m.sound));
    }
  }
  EXPECT_NE(shownPopups(), "");
}

TEST_F(PropsTest, AFenceTouchedByAStandingAnimalFliesOffAndSoundsButPaysNothing) {
  popups(3);
  GameObject& fence = standing("Fence", {0, 0, 0}, {1, 2, 0.3f});
  fence.addComponent<WoodFence>().score = 2;
  Globalscript::checkMovement = false;
  ASSERT_TRUE(touch(fence));
  // The knock has only just given the fence its body; it needs some steps before the push shows in
  // its position.
  steps(10);
  EXPECT_GT(fence.transform().position().z, 0.001f);  // pushed along its forward axis
  EXPECT_TRUE(sounding("MetalFenceSource"));
  EXPECT_FLOAT_EQ(Globalscript::Score, 0);
  EXPECT_EQ(shownPopups(), "");
}

TEST_F(PropsTest, ACarTouchedByTheHeadPaysWithTheAnimalStandingAndLeavesItsWreck) {
  popups(3);
  GameObject& wreck = world->createObject("Wreck", &templates());
  GameObject& car = standing("Car", {0, 0, 0}, {2, 1.5f, 0.5f});
  car.addComponent<Cars>().ExplodedCar = &wreck;
  // Unlike the fence, the car is expected to pay even with this flag off.
  Globalscript::checkMovement = false;
  ASSERT_TRUE(touch(car, "Head"));
  steps(1);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_FLOAT_EQ(Globalscript::Score, 1);
  EXPECT_EQ(shownPopups(), "+1");
  EXPECT_TRUE(sounding("CarsoundSource"));
  int wrecks = 0;
  // The template hangs under the Templates root, so a root whose name begins with Wreck is a copy
  // made by the knock.
  for (GameObject* o : world->roots()) wrecks += o->name.starts_with("Wreck") && o != &wreck;
  EXPECT_EQ(wrecks, 1);
}

TEST_F(PropsTest, LatchedPropsIgnoreASecondContactUntilTheirKnockEnds) {
  struct Case {
    const char* name;
    std::function<bool*(GameObject&)> add;  // the member's latch
  };
  // The comma operator sets the score first and then yields the check member, whose address is
  // returned. The pointer is good only while the component lives.
  const Case cases[] = {
      {"WoodFence", [](GameObject& o) { return &(o.addComponent<WoodFence>().score = 2, o.getComponent<WoodFence>()->check); }},
      {"Tree", [](GameObject& o) { return &(o.addComponent<Tree>().score = 2, o.getComponent<Tree>()->check); }},
      {"wallHited", [](GameObject& o) { return &(o.addComponent<wallHited>().Score = 2, o.getComponent<wallHited>()->check); }},
  };
  Globalscript::checkMovement = true;
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& prop = standing(c.name, {x += 5, 0, 0}, {1, 2, 0.3f});
    bool* latch = c.add(prop);
    ASSERT_TRUE(touch(prop));
    float paid = Globalscript::Score;
    EXPECT_TRUE(*latch);
    // Take the body away behind the prop's back: the latch alone now keeps it from a second knock.
    world->destroy(*body(prop));
    steps(1);
    GameObject& again = mover("Player", prop.transform().position() + Vec3{0, 0.8f, -1.2f}, {0, 0, 2});
    // 60 steps are 1.2 seconds: the body covers up to 2.4 m, enough to reach the prop, but the
    // three seconds that would end the knock have not passed.
    steps(60);
    EXPECT_EQ(body(prop), nullptr);
    EXPECT_FLOAT_EQ(Globalscript::Score, paid);
    world->destroy(again);
  }
}

TEST_F(PropsTest, HideMembersVanishThreeSecondsAfterLandingAndSettleMembersCanBeKnockedAgain) {
  float x = 0;
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    GameObject& prop = standing(m.name, {x += 5, 0, 0}, {1, 2, 0.3f});
    m.add(prop);
    ASSERT_TRUE(touch(prop));
    // Looked at before and after the ending: at 2.5 seconds the three seconds after landing cannot
    // be over, at 4 they are.
    seconds(2.5f);
    EXPECT_TRUE(prop.activeSelf());
    seconds(1.5f);
    if (m.ending == Ending::Hide) {
      EXPECT_FALSE(prop.activeSelf());
    } else {
      EXPECT_TRUE(prop.activeSelf());
      // This also prepares the last check: with a body left on the prop, touch() would report a
      // knock without one.
      EXPECT_EQ(body(prop), nullptr);
      // Every ground contact of the fall scheduled one more ending: let them all run first.
      seconds(4);
      EXPECT_TRUE(touch(prop)) << "a settled prop is knocked anew";
    }
  }
}

TEST_F(PropsTest, CornPaysAndRustlesOnEveryContactOfTheAnimalOrAFemale) {
  popups(3);
  GameObject& plant = standing("Corn", {0, 0, 0}, {1, 2, 0.3f});
  plant.addComponent<corn>().score = 2;
  Globalscript::checkMovement = true;
  ASSERT_TRUE(touch(plant));
  EXPECT_FLOAT_EQ(Globalscript::Score, 2);
  for (const char* tag : {"Player", "Female"}) {
    float before = Globalscript::Score;
    GameObject& m = mover(tag, plant.transform().position() + Vec3{0, 0.55f, -1.2f}, {0, 0, 2});
    // Waits for the score rather than using touch(), which would return at once if the plant still
    // had a body from the first contact.
    for (int i = 0; i < 60 && Globalscript::Score == before; ++i) steps(1);
    world->destroy(m);
    steps(20);
  }
  // Three contacts at 2 each: the first touch, then the animal again and the female.
  EXPECT_FLOAT_EQ(Globalscript::Score, 6);
  EXPECT_TRUE(sounding("Treesoundsource"));
}

TEST_F(PropsTest, AGroundContactBeforeAnyKnockSchedulesNothing) {
  GameObject& fence = standing("Fence", {0, 0, 0}, {1, 2, 0.3f});
  auto& member = fence.addComponent<MetalFence>();
  // A body tagged as ground walks into a fence that was never knocked, giving it the contact that
  // normally means landing.
  GameObject& m = mover("Ground", {0, 0.8f, -1.2f}, {0, 0, 2});
  steps(60);
  EXPECT_EQ(body(fence), nullptr);
  EXPECT_FALSE(member.isInvoking("removeRigidbody"));
  world->destroy(m);
}

TEST_F(PropsTest, ABarrelBurstsIntoACylinderWithAFireThatGoesEightSecondsLater) {
  GameObject& cylinder = world->createObject("Cylinder", &templates());
  GameObject& fire = world->createObject("Fire", &templates());
  GameObject& barrel = standing("Barrel", {0, 0, 0}, {1, 1.2f, 1});
  auto& member = barrel.addComponent<Barrel>();
  member.GasCyclinder = &cylinder;
  member.fire = &fire;
  member.score = 2;
  Globalscript::checkMovement = true;
  ASSERT_TRUE(touch(barrel));
  steps(1);
  EXPECT_FALSE(barrel.activeSelf());
  EXPECT_FLOAT_EQ(Globalscript::Score, 2);
  EXPECT_TRUE(sounding("Gascylindersource"));
  GameObject* burst = nullptr;
  for (GameObject* o : world->roots())
    if (o != &cylinder && o->name.starts_with("Cylinder")) burst = o;
  ASSERT_NE(burst, nullptr);
  ASSERT_EQ(burst->children().size(), 1u);
  // Just past the eight seconds, so the fire, the cylinder's one child, must be gone.
  seconds(8.2f);
  EXPECT_TRUE(burst->children().empty());
  EXPECT_TRUE(burst->activeSelf());  // the cylinder stays
}

TEST_F(PropsTest, ACrowdKnockedAtOnceSetsOffOverAFewStepsAndOnlyTheFirstBreakBitsOff) {
  // 260 props knocked in one frame: bits off the first 250, and the bodies past 250 join a
  // step later, so the crowd costs no single frame more than a few steps of it.
  constexpr int kCrowd = 260;
  // Kept far from the crates so that physics reports no contact of its own; the knocks below are
  // made by hand.
  GameObject& player = mover("Player", {0, 0.55f, -60});
  std::vector<GameObject*> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    // Rows of 20 crates, 2 m apart, so the 1 m cubes do not touch. The last, i = 259, has column
    // 19 and row 12: x = 38 - 20 = 18 and z = 24 - 20 = 4, the position checked at the end.
    GameObject& prop = standing("Crate", {static_cast<float>(i % 20) * 2 - 20, 0, static_cast<float>(i / 20) * 2 - 20});
    prop.addComponent<Box>();
    crowd.push_back(&prop);
  }
  steps(1);
  engine::Collision contact;
  contact.collider = player.getComponent<engine::Collider>();
  contact.rigidbody = body(player);
  for (GameObject* prop : crowd) {
    contact.thisCollider = prop->getComponent<engine::Collider>();
    // Calling the handler directly puts all the knocks between two steps, which walking bodies
    // could not do.
    prop->getComponent<Box>()->onCollisionEnter(contact);
  }
  int scattered = 0;
  for (GameObject* o : world->roots()) scattered += o->getComponent<PropDebris>() != nullptr;
  EXPECT_EQ(scattered, 250);
  auto& physics = *world->system<engine::PhysicsWorld>();
  // Taken after the knocks but before a step, and with the player's body already counted, so the
  // differences below are crates alone.
  const int before = physics.counts().bodies;
  steps(1);
  EXPECT_EQ(physics.counts().bodies - before, engine::PhysicsWorld::kJoinsPerStep);
  steps(1);
  // The ten left over from the first step have joined by now.
  EXPECT_EQ(physics.counts().bodies - before, kCrowd);
  for (GameObject* prop : crowd) ASSERT_NE(body(*prop), nullptr);
  // This crate is among those that waited, so its having moved shows that the delay did not lose
  // its push.
  EXPECT_NE(crowd.back()->transform().position(), (Vec3{18, 0, 4})) << "the last one pushed off too";
}

}  // namespace
}  // namespace city_test
