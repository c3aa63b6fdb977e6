/*
 * Checks which camera and which light the engine picks from a world. The camera test builds a
 * fresh world for each row of a table, fills it with the row's cameras and compares two choices,
 * the main camera and the viewing one, by object name. The light test follows a single light from
 * its absence through its direction to its being disabled. No state passes from one case to the
 * next.
 */
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/light.h"
#include "support/test_world.h"

namespace {

TEST(CameraTest, MainAndViewingCameraChoice) {
  struct Cam {
    const char* name;
    bool main = false;
    const char* tag = "Untagged";
    int depth = 0;
    bool enabled = true;
    bool active = true;
  };
  struct Case {
    const char* what;
    std::vector<Cam> cameras;
    const char* main;     // expected main camera, or null
    const char* viewing;  // expected viewing camera, or null
  };
  // Cam's fields fill in the order name, main, tag, depth, enabled, active. So {"A", true,
  // "Untagged", 9, false} is a disabled camera flagged main at depth 9.
  const Case cases[] = {
      {"none", {}, nullptr, nullptr},
      {"the first enabled one", {{"A"}, {"B"}}, "A", "A"},
      {"flagged main", {{"A"}, {"B", true}}, "B", "B"},
      {"tagged MainCamera", {{"A"}, {"B", false, "MainCamera"}}, "B", "B"},
      {"a deeper camera takes the window", {{"A", true}, {"B", false, "Untagged", 5}}, "A", "B"},
      {"disabled and hidden ones do not count",
       {{"A", true, "Untagged", 9, false}, {"B", true, "Untagged", 9, true, false}, {"C"}}, "C", "C"},
  };
  for (const Case& c : cases) {
    auto world = testing_support::makeWorld();
    for (const Cam& want : c.cameras) {
      engine::GameObject& o = world->createObject(want.name);
      o.tag = want.tag;
      auto& cam = o.addComponent<engine::Camera>();
      cam.main = want.main;
      cam.depth = want.depth;
      cam.setEnabled(want.enabled);
      o.setActive(want.active);
    }
    // A null choice becomes the same "(none)" text that the expectations use, so an empty world
    // compares like the other rows.
    auto nameOf = [](engine::Camera* cam) { return cam ? cam->gameObject().name : std::string("(none)"); };
    EXPECT_EQ(nameOf(engine::mainCamera(*world)), c.main ? c.main : "(none)") << c.what;
    EXPECT_EQ(nameOf(engine::viewingCamera(*world)), c.viewing ? c.viewing : "(none)") << c.what;
  }
}

TEST(LightTest, TheSunShinesAlongItsObjectsForwardAxis) {
  auto world = testing_support::makeWorld();
  EXPECT_EQ(engine::sceneLight(*world), nullptr);
  engine::GameObject& sun = world->createObject("Sun");
  // Forward is {1, -1, 0} brought to length 1, hence the x and y of about 0.707 and -0.707 below.
  sun.transform().setLocalRotation(engine::Quat::lookRotation({1, -1, 0}));
  auto& light = sun.addComponent<engine::Light>();
  EXPECT_EQ(engine::sceneLight(*world), &light);
  engine::Vec3 d = light.direction();
  EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(d.y, -std::sqrt(0.5f), 1e-5f);
  light.setEnabled(false);
  EXPECT_EQ(engine::sceneLight(*world), nullptr);
}

}  // namespace
