#include "platform/graphics/occluder_fade.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;

// A camera 20 m behind and 8 m above an animal at the origin (which draws nothing, so it is
// seen at its feet, middle and head on a 2 m line), on a ground that must never fade.
class OccluderFadeTest : public physics_testing::PhysicsTest {
 protected:
  const Vec3 eye{0, 8, -20};
  GameObject& animal = world->createObject("Animal");
  GameObject& floor = ground();

  void SetUp() override { draw(floor, {40, 1, 40}); }

  static MeshRenderer& draw(GameObject& o, Vec3 size) {
    return o.addComponent<MeshRenderer>(engine::MeshBuilder().box({}, size, engine::Color{}).share());
  }
  GameObject& solid(const std::string& name, Vec3 center, Vec3 size) {
    GameObject& o = box(name, center, size);
    draw(o, size);
    return o;
  }
  bool hides(GameObject& o) {
    auto found = engine::occludingRenderers(*world, eye, engine::sightPoints(animal), &animal);
    return std::find(found.begin(), found.end(), o.getComponent<MeshRenderer>()) != found.end();
  }
};

TEST_F(OccluderFadeTest, OnlyABuildingBetweenTheCameraAndTheAnimalHidesIt) {
  struct Case {
    const char* what;
    Vec3 center, size;
    bool hides;
    bool struck = false, falling = false;
  };
  const Case cases[] = {
      {"a building between", {0, 5, -10}, {10, 10, 4}, true},
      {"a low wall that hides only the feet", {0, 2, -10}, {10, 4.3f, 1}, true},
      {"a building beside the line", {15, 5, -10}, {10, 10, 4}, false},
      {"a building behind the animal", {0, 5, 10}, {10, 10, 4}, false},
      {"a building behind the camera", {0, 5, -30}, {10, 10, 4}, false},
      {"a prop on the line, too small to count", {0, 4.5f, -10}, {1, 1, 1}, false},
      {"a struck building, rocking on a kinematic body", {0, 5, -10}, {10, 10, 4}, true, true},
      {"a falling building: a free body, its collider off", {0, 5, -10}, {10, 10, 4}, true, true, true},
  };
  for (const Case& c : cases) {
    GameObject& o = solid(c.what, c.center, c.size);
    if (c.struck) o.addComponent<engine::Rigidbody>().isKinematic = !c.falling;
    if (c.falling) o.getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(hides(o), c.hides) << c.what;
    EXPECT_FALSE(hides(floor)) << c.what;
    world->destroy(o);
    steps(1);
  }
}

TEST_F(OccluderFadeTest, TheAnimalsOwnPartsNeverFade) {
  // A wall-sized part of the animal's own stands in the way.
  GameObject& shell = world->createObject("Shell", &animal);
  shell.transform().setLocalPosition({0, 1, -3});
  shell.addComponent<engine::BoxCollider>().setSize({6, 6, 1});
  draw(shell, {6, 6, 1});
  steps(1);
  EXPECT_FALSE(hides(shell));
}

TEST_F(OccluderFadeTest, ALongAnimalIsWatchedAtItsPivotAsWellAsItsMiddle) {
  // A snake-like body trails 20 m from its pivot; seen from the side, a building hides only the
  // pivot end.
  GameObject& tail = world->createObject("Tail", &animal);
  tail.transform().setLocalPosition({0, 0.5f, 10});
  draw(tail, {1, 1, 20});
  GameObject& o = solid("Building", {-10, 5, 0}, {4, 10, 4});
  steps(1);
  auto found = engine::occludingRenderers(*world, {-20, 8, 0}, engine::sightPoints(animal), &animal);
  EXPECT_EQ(found, std::vector<MeshRenderer*>{o.getComponent<MeshRenderer>()});
}

TEST_F(OccluderFadeTest, AHidingBuildingFadesOutAndBackInOverAFifthOfASecondAndIsLetGoWhenGone) {
  GameObject& building = solid("Building", {0, 5, -10}, {10, 10, 4});
  GameObject& roof = world->createObject("Roof", &building);
  roof.transform().setLocalPosition({0, 5.5f, 0});
  auto& roofRenderer = draw(roof, {10, 1, 4});
  auto& walls = *building.getComponent<MeshRenderer>();
  steps(1);
  engine::OccluderFade fade;
  constexpr float dt = 0.02f;
  auto frames = [&](int n, Vec3 from) {
    for (int i = 0; i < n; ++i) fade.update(*world, from, animal, dt);
  };

  frames(5, eye);  // half the time: part way, eased
  EXPECT_GT(walls.fade, 0.2f);
  EXPECT_LT(walls.fade, 0.8f);
  EXPECT_FLOAT_EQ(roofRenderer.fade, walls.fade);  // the parts below a building fade with it
  frames(5, eye);
  EXPECT_FLOAT_EQ(walls.fade, 1);
  frames(20, eye);
  EXPECT_FLOAT_EQ(walls.fade, 1);

  // Paused (no game time), it holds; seen from beside, it comes back.
  fade.update(*world, eye, animal, 0);
  EXPECT_FLOAT_EQ(walls.fade, 1);
  const Vec3 beside{30, 8, -20};
  frames(5, beside);
  EXPECT_GT(walls.fade, 0.2f);
  EXPECT_LT(walls.fade, 0.8f);
  frames(5, beside);
  EXPECT_FLOAT_EQ(walls.fade, 0);
  EXPECT_EQ(fade.fading(), 0u);
  EXPECT_FLOAT_EQ(floor.getComponent<MeshRenderer>()->fade, 0);

  // A building that goes while faded is let go, and clear() makes the rest solid.
  GameObject& other = solid("Other", {0, 5, -15}, {10, 10, 1});
  steps(1);
  frames(40, eye);  // a new building is noticed within a second
  EXPECT_EQ(fade.fading(), 3u);
  world->destroy(other);
  steps(1);
  frames(1, eye);
  EXPECT_EQ(fade.fading(), 2u);
  fade.clear();
  EXPECT_EQ(fade.fading(), 0u);
  EXPECT_FLOAT_EQ(walls.fade, 0);
  EXPECT_FLOAT_EQ(roofRenderer.fade, 0);
}

}  // namespace
