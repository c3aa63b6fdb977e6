// Buildings and mission targets: blows of the animal's head rock them, and a fixed blow brings
// them down with their pay, counters and the points bar.

#include "animal/CameraFollow.h"
#include "city/Building.h"
#include "city/missionSuccess.h"
#include "city/missionSuccess1.h"
#include "city_fixture.h"
#include "platform/graphics/effect.h"
#include "platform/core/rotation_tween.h"
#include "platform/graphics/mesh_renderer.h"

namespace city_test {
namespace {

class BuildingTest : public CityTest {
 protected:
  GameObject& building(const char* name) {
    GameObject& b = standing(name, {0, 0, 0}, {4, 6, 4});
    b.addComponent<engine::RotationTween>().setEnabled(false);
    return b;
  }
  /// One blow of a body tagged "Head" running into the building's front.
  void blow(GameObject& target) {
    GameObject& head = mover("Head", {0, 1, -3}, {0, 0, 4});
    steps(40);
    world->destroy(head);
    steps(1);
  }
  static bool rocking(GameObject& b) { return b.getComponent<engine::RotationTween>()->enabled(); }
};

TEST_F(BuildingTest, ABuildingRocksAtTwoBlowsAndCollapsesAtTheThirdPaying3Point5) {
  popups(3);
  Game_Dailogue& hud = dialogue();
  GameObject& effect = standing("Explosion", {}, {});
  effect.setParent(&templates());
  GameObject& b = building("House");
  auto& house = b.addComponent<Building>();
  house.BuildingExplosionEffect = &effect;
  blow(b);
  EXPECT_TRUE(rocking(b));
  blow(b);
  EXPECT_EQ(house.AttackingHit, 2);
  EXPECT_FLOAT_EQ(Globalscript::Score, 0);
  ASSERT_NE(body(b), nullptr);
  EXPECT_TRUE(body(b)->isKinematic);
  seconds(1.1f);
  EXPECT_FALSE(rocking(b));  // a blow rocks for one second

  blow(b);
  EXPECT_FLOAT_EQ(Globalscript::Score, 3.5f);
  EXPECT_EQ(shownPopups(), "+3.5");
  EXPECT_FALSE(body(b)->isKinematic);
  EXPECT_TRUE(sounding("HousesoundSource"));
  EXPECT_EQ(hud.pointsText->text, "0 / 0");
  // The building is freed once it is gone, so only a checked reference may look at it after.
  engine::Ref<engine::GameObject> building(&b);
  seconds(3.2f);
  EXPECT_EQ(building.get(), nullptr);
}

TEST_F(BuildingTest, TheCollapseChecksThePointsBar) {
  struct Case {
    int points, total;
    bool checked;
    const char* text;
  };
  const Case cases[] = {{25, 20, true, "20 / 20"}, {12, 20, false, "12 / 20"}, {0, 0, true, "0 / 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game_Dailogue& hud = dialogue();
    Game_Dailogue::checkPoints = false;
    Globalscript::points = c.points;
    Globalscript::totalPoints = c.total;
    GameObject& b = building("House");
    b.addComponent<Building>().AttackingHit = 2;
    blow(b);
    EXPECT_EQ(Game_Dailogue::checkPoints, c.checked);
    EXPECT_EQ(hud.pointsText->text, c.text);
    world->destroy(b);
    world->destroy(hud.gameObject());
    steps(1);
  }
}

TEST_F(BuildingTest, TargetsCountOnTheFifthBlowOnlyAndAskForTheMissionCheck) {
  popups(3);
  Game_Dailogue& hud = dialogue();
  Globalscript::totalTarget = 1;  // one bus and no building
  Globalscript::totalTarget1 = 0;
  GameObject& bus = building("Bus");
  auto& target = bus.addComponent<missionSuccess>();
  blow(bus);
  EXPECT_TRUE(rocking(bus));
  for (int i = 0; i < 3; ++i) blow(bus);
  EXPECT_EQ(Globalscript::busesCount, 0);
  EXPECT_FLOAT_EQ(Globalscript::Score, 0);
  blow(bus);
  EXPECT_FLOAT_EQ(Globalscript::Score, 100);
  EXPECT_EQ(Globalscript::busesCount, 1);
  EXPECT_EQ(hud.busesCountText->text, "1");
  EXPECT_EQ(shownPopups(), "");  // a fixed 100, no pop-up
  EXPECT_FALSE(hud.Controls->activeSelf());  // the mission check found the one bus it needed
  // A sixth blow during the collapse only rocks it again. The falling target has no collider
  // left, so the blow is delivered as the engine would deliver it.
  engine::Collision sixth;
  GameObject& head = mover("Head", {20, 1, 0});
  sixth.collider = head.getComponent<engine::Collider>();
  target.onCollisionEnter(sixth);
  EXPECT_EQ(target.AttackingHit, 6);
  EXPECT_EQ(Globalscript::busesCount, 1);
  EXPECT_FLOAT_EQ(Globalscript::Score, 100);

  GameObject& tower = building("Tower");
  tower.transform().setPosition({0, 0, 0});
  tower.addComponent<missionSuccess1>().AttackingHit = 4;
  blow(tower);
  EXPECT_EQ(Globalscript::buildingsCount, 1);
  EXPECT_EQ(hud.buildingsCountText->text, "1");
}

TEST_F(BuildingTest, OneSwingOfTheHeadIsOneBlowHoweverOftenItMeetsTheBuilding) {
  // A rocking building sways out of the head's box and back into it while the box is still out:
  // here the box itself backs off and comes in again, three times in one swing.
  struct Case {
    const char* name;
    int& (*attach)(GameObject&);
  };
  const Case cases[] = {
      {"Building", [](GameObject& o) -> int& { return o.addComponent<Building>().AttackingHit; }},
      {"bus target", [](GameObject& o) -> int& { return o.addComponent<missionSuccess>().AttackingHit; }},
      {"building target", [](GameObject& o) -> int& { return o.addComponent<missionSuccess1>().AttackingHit; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& b = building("Target");
    int& hits = c.attach(b);
    GameObject& head = mover("Head", {0, 1, -3});
    auto* body = head.getComponent<engine::Rigidbody>();
    auto* box = head.getComponent<engine::BoxCollider>();
    auto swingIn = [&] {
      for (int i = 0; i < 3; ++i) {
        body->setVelocity({0, 0, 4});
        steps(60);
        body->setVelocity({0, 0, -4});
        steps(40);
      }
    };
    swingIn();
    EXPECT_EQ(hits, 1);
    // The box put away and brought out again: the next swing is the next blow.
    box->setEnabled(false);
    steps(1);
    box->setEnabled(true);
    swingIn();
    EXPECT_EQ(hits, 2);
    world->destroy(head);
    world->destroy(b);
    steps(1);
  }
}

TEST_F(BuildingTest, EachBlowDarkensTheBuildingShakesTheViewAndAsksForAHitStop) {
  GameObject& camera = world->createObject("Camera");
  camera.tag = "MainCamera";
  auto& follow = camera.addComponent<CameraFollow>();
  GameObject& b = building("House");
  auto& mesh = b.addComponent<engine::MeshRenderer>();
  auto& house = b.addComponent<Building>();
  world->time().takeHitStop();
  float shade = mesh.tint.r;
  for (int hit = 1; hit <= city::kBuildingBlows; ++hit) {
    SCOPED_TRACE(hit);
    GameObject& head = mover("Head", {0, 1, -3}, {0, 0, 4});
    for (int i = 0; i < 60 && house.AttackingHit < hit; ++i) steps(1);
    world->destroy(head);
    ASSERT_EQ(house.AttackingHit, hit);
    EXPECT_LT(mesh.tint.r, shade);
    shade = mesh.tint.r;
    EXPECT_TRUE(follow.shaking().shaking());
    EXPECT_FLOAT_EQ(world->time().takeHitStop(), city::kBlowHitStop);
    seconds(0.5f);
    EXPECT_FALSE(follow.shaking().shaking());  // the shake dies away on its own
  }
  EXPECT_FLOAT_EQ(city::blowShade(0, 3), 1);
  EXPECT_FLOAT_EQ(city::blowShade(3, 3), city::blowShade(5, 5));
  EXPECT_FLOAT_EQ(city::blowShade(9, 3), city::blowShade(3, 3));  // blows during the fall darken no further
}

TEST_F(BuildingTest, AHitStopRequestLeavesTheClocksAndStepsAsTheyWere) {
  // Headless, nobody takes the request: game time and physics steps run as without it.
  GameObject& b = building("House");
  b.addComponent<Building>();
  double before = world->time().time();
  long long stepsBefore = world->time().fixedStepCount();
  blow(b);
  EXPECT_GT(world->time().takeHitStop(), 0);
  EXPECT_NEAR(world->time().time() - before, 41 * engine::Time::kFixedStep, 1e-6);
  EXPECT_EQ(world->time().fixedStepCount() - stepsBefore, 41);
}

TEST_F(BuildingTest, WithoutADialogueControllerTheCountersAndScoreStillChange) {
  GameObject& bus = building("Bus");
  bus.addComponent<missionSuccess>().AttackingHit = 4;
  blow(bus);
  EXPECT_EQ(Globalscript::busesCount, 1);
  EXPECT_FLOAT_EQ(Globalscript::Score, 100);
}

}  // namespace
}  // namespace city_test
