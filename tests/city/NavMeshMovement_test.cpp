// The pedestrian walker: its route on the navmesh's crowd, the alarm when the animal comes
// near, and the calm again three seconds after it leaves.

#include "city/NavMeshMovement.h"
#include "city_fixture.h"
#include "level/ScriptHolder.h"
#include "menus/Dino_Selection_ZR.h"
#include "platform/navigation/navigation.h"
#include "state/saved_keys.h"

namespace city_test {
namespace {

class WalkerTest : public CityTest {
 protected:
  engine::Navigation& nav = world->addSystem(std::make_unique<engine::Navigation>());
  GameObject& route = world->createObject("Route");
  GameObject& animal = world->createObject("Animal");

  explicit WalkerTest(bool holderFirst = true) {
    ground.addComponent<engine::NavSurface>();
    // A square route of 20 m sides.
    for (Vec3 p : {Vec3{10, 0, 0}, Vec3{10, 0, 20}, Vec3{-10, 0, 20}, Vec3{-10, 0, 0}})
      world->createObject("Point", &route).transform().setPosition(p);
    animal.transform().setPosition({0, 0, -60});
    world->store().setInt(keys::kDinoMode, 1);
    Dino_Selection_ZR::playerSelectionIndex = 0;
    if (holderFirst) holder();
    NavMeshMovement::Range = false;
  }
  /// The dinosaur set-up holding the animal, whose start places it.
  void holder() {
    auto& h = world->createObject("ScriptHolder").addComponent<ScriptHolder>();
    h.Players = {&animal};
  }
  NavMeshMovement& walker(const char* tag) {
    GameObject& o = world->createObject("Walker");
    o.tag = tag;
    o.transform().setPosition({-10, 0, 0});
    o.addComponent<engine::NavAgent>();
    auto& w = o.addComponent<NavMeshMovement>();
    w.MovingPoints = &route;
    w.Referencmovingpoint = route.children()[0];
    w.LookRadius = 10;
    return w;
  }
  void frames(float seconds) { testing_support::runSeconds(*world, seconds, 1.0f / 30); }
};

TEST_F(WalkerTest, AWalkerWalksItsRouteRoundAndRoundOnTheCrowd) {
  ASSERT_TRUE(nav.bake(*world));
  NavMeshMovement& w = walker("Male");
  // Each corner is passed: the waypoint count goes round past the last back to the first.
  std::vector<int> seen;
  for (int i = 0; i < 120 * 30 && seen.size() < 6; ++i) {
    frames(1.0f / 30);
    if (seen.empty() || seen.back() != w.pointCount) seen.push_back(w.pointCount);
  }
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[4], 0);  // after the last waypoint, the first again
  Vec3 p = w.transform().position();
  EXPECT_LE(std::abs(p.x), 11);
  EXPECT_GE(p.z, -1);
}

TEST_F(WalkerTest, TheAnimalNearMakesAWalkerRunAndItCalmsThreeSecondsAfterItLeaves) {
  ASSERT_TRUE(nav.bake(*world));
  NavMeshMovement& w = walker("Female");
  frames(0.5f);
  EXPECT_FALSE(NavMeshMovement::Range);
  animal.transform().setPosition(w.transform().position() + Vec3{3, 0, 0});
  frames(0.1f);
  EXPECT_TRUE(NavMeshMovement::Range);
  EXPECT_FALSE(w.increment);
  EXPECT_FLOAT_EQ(w.agent->speed(), 5);
  animal.transform().setPosition({0, 0, -60});
  frames(2.8f);
  EXPECT_FALSE(NavMeshMovement::Range);
  EXPECT_FLOAT_EQ(w.agent->speed(), 5);
  frames(0.4f);
  EXPECT_FLOAT_EQ(w.agent->speed(), 3);
}

TEST_F(WalkerTest, AWomanCriesWhileTheAnimalIsNearAndAManOnce) {
  ASSERT_TRUE(nav.bake(*world));
  NavMeshMovement& woman = walker("Female");
  woman.AIsoundDelay = 1;
  frames(0.1f);
  EXPECT_FALSE(sounding("FemalesoundSource"));
  animal.transform().setPosition(woman.transform().position());
  frames(0.1f);
  EXPECT_TRUE(sounding("FemalesoundSource")) << "she cries as she notices the animal";
  EXPECT_FALSE(woman.Helpsound);
  EXPECT_TRUE(woman.isInvoking("Civillian_voice"));  // crying again in a second
  frames(1.05f);
  EXPECT_TRUE(woman.isInvoking("Civillian_voice"));
  woman.IsLive = false;
  frames(1.05f);
  EXPECT_FALSE(woman.isInvoking("Civillian_voice"));
  EXPECT_FALSE(sounding("HelpSource"));

  NavMeshMovement& man = walker("Male");
  man.transform().setPosition({-10, 0, 20});
  frames(0.1f);
  animal.transform().setPosition(man.transform().position());
  frames(0.1f);
  EXPECT_TRUE(sounding("HelpSource")) << "he cries for help as he notices the animal";
  EXPECT_FALSE(man.isInvoking("Civillian_voice")) << "once";
}

// The walker finds the animal through the set-up holder, whichever of the two starts first.
class WalkerBeforeHolderTest : public WalkerTest {
 protected:
  WalkerBeforeHolderTest() : WalkerTest(false) {}
};

TEST_F(WalkerBeforeHolderTest, AWalkerThatStartsBeforeTheHolderStillNoticesTheAnimal) {
  ASSERT_TRUE(nav.bake(*world));
  NavMeshMovement& w = walker("Male");
  holder();
  frames(0.1f);
  EXPECT_EQ(w.player.get(), &animal);
  EXPECT_FALSE(NavMeshMovement::Range);
  animal.transform().setPosition(w.transform().position() + Vec3{3, 0, 0});
  frames(0.1f);
  EXPECT_TRUE(NavMeshMovement::Range);
  EXPECT_FLOAT_EQ(w.agent->speed(), 5);
}

}  // namespace
}  // namespace city_test
