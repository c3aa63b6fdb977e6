// A defender's warning: its reach ring and mark show while the animal's body is near its reach,
// and the HUD line while any defender warns.

#include "city/GuardAlert.h"
#include "city/GuardWarning.h"
#include "city_fixture.h"
#include "level/ScriptHolder.h"
#include "menus/Dino_Selection_ZR.h"
#include "state/saved_keys.h"

namespace city_test {
namespace {

class GuardWarningTest : public CityTest {
 protected:
  GameObject& animal = world->createObject("Animal");
  GameObject& guard = world->createObject("Defender");
  GameObject& ring = world->createObject("Reach", &guard);
  GameObject& mark = world->createObject("Alert", &guard);
  GameObject& line = world->createObject("GuardNear");
  GuardWarning& warning = guard.addComponent<GuardWarning>();

  GuardWarningTest() {
    world->store().setInt(keys::kDinoMode, 1);
    Dino_Selection_ZR::playerSelectionIndex = 0;
    world->createObject("ScriptHolder").addComponent<ScriptHolder>().Players = {&animal};
    auto& body = animal.addComponent<engine::CapsuleCollider>();
    body.setRadius(1);
    animal.transform().setLocalScale({2, 2, 2});  // a grown animal: its body reaches 2 m
    auto& reach = guard.addComponent<engine::SphereCollider>();
    reach.setRadius(3);
    reach.setTrigger(true);
    warning.ring = &ring;
    warning.mark = &mark;
    warning.warnGap = 10;
    auto& alert = world->createObject("Hud").addComponent<GuardAlert>();
    alert.guards = {&guard};
    alert.line = &line;
  }
  void at(float x) {
    animal.transform().setPosition({x, 0, 0});
    testing_support::run(*world, 2);
  }
};

TEST_F(GuardWarningTest, ShowsWhileTheAnimalsBodyIsNearTheReach) {
  struct Case {
    float x;  // the animal's distance from the defender; its body and the reach take 5 m of it
    bool near;
  };
  const Case cases[] = {{40, false}, {14.5f, true}, {15.5f, false}, {6, true}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    at(c.x);
    EXPECT_FLOAT_EQ(warning.gapTo(animal), c.x - 5);
    EXPECT_EQ(warning.near(), c.near);
    EXPECT_EQ(ring.activeSelf(), c.near);
    EXPECT_EQ(mark.activeSelf(), c.near);
    EXPECT_EQ(line.activeSelf(), c.near);
  }
}

TEST_F(GuardWarningTest, OnceTheLevelHasAResultNothingWarns) {
  Game_Dailogue& hud = dialogue();
  at(6);
  EXPECT_TRUE(line.activeSelf());
  hud.Failed();
  at(6);
  EXPECT_FALSE(warning.near());
  EXPECT_FALSE(line.activeSelf());
}

}  // namespace
}  // namespace city_test
