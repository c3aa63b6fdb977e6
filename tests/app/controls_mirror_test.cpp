// A watched demo shows the autopilot's hands on the on-screen controls: the knob where its stick
// points, the buttons it holds or taps shown pressed, and every control back as it was afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot/controls_mirror.h"
#include "app/autopilot/panels.h"
#include "content/ui.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/on_screen_controls.h"
#include "support/test_world.h"

namespace {

using app::pilot::ControlsMirror;

struct MirrorRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::CanvasSystem& canvas = world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  engine::GameObject& root = content::makeCanvas(*world);
  engine::GameObject& controls = world->createObject("Controls", &root);
  engine::Joystick& stick = content::makeJoystick(controls, "Joystick", 200);
  engine::InputButton& sprint = content::makeInputButton(controls, "Sprint", "Sprint", "RUN");
  engine::Button& attack = content::makeButton(controls, "Attack", "BITE");
  ControlsMirror mirror{*world};

  MirrorRig() {
    content::stretch(controls);
    content::place(stick, content::kBottomLeft, {40, 40}, {200, 200});
    content::place(sprint, content::kBottomRight, {-40, 40}, {130, 130});
    content::place(attack, content::kRight, {-40, 0}, {130, 130});
    frame();
  }
  void frame() {
    world->frame(1.0f / 60);
    mirror.show(1.0f / 60);
  }
  engine::Vec2 knob() { return stick.handle->anchoredPosition(); }
  engine::Color colour(engine::Component& c) { return c.getComponent<engine::Image>()->color; }
};

TEST(ControlsMirror, TheKnobFollowsTheAutopilotsStickAndAFingerStillMovesItItself) {
  MirrorRig rig;
  rig.world->input().setAxis("Horizontal", 1, "autopilot");
  rig.world->input().setAxis("Vertical", -0.5f, "autopilot");
  rig.frame();
  EXPECT_NEAR(rig.knob().x, 100, 1e-3f);  // half the stick's side
  EXPECT_NEAR(rig.knob().y, -50, 1e-3f);
  rig.world->input().releaseSource("autopilot");
  rig.frame();
  EXPECT_NEAR(rig.knob().x, 0, 1e-3f);
  // Nothing it shows is fed back: the stick itself still reads 0.
  EXPECT_EQ(rig.stick.horizontal(), 0);
  EXPECT_EQ(rig.world->input().axis("Horizontal"), 0);
}

TEST(ControlsMirror, HeldButtonsShowPressedTapsForAMomentAndEachGoesBackToItsColour) {
  MirrorRig rig;
  const engine::Color sprintOwn = rig.colour(rig.sprint), attackOwn = rig.colour(rig.attack);
  rig.world->input().setButton("Sprint", true, "autopilot");
  for (int i = 0; i < 30; ++i) rig.frame();
  EXPECT_EQ(rig.colour(rig.sprint), ControlsMirror::pressedLook(sprintOwn));
  rig.world->input().setButton("Sprint", false, "autopilot");
  rig.frame();
  EXPECT_EQ(rig.colour(rig.sprint), sprintOwn);

  // A tap is down and up within one frame: it shows pressed a fifth of a second.
  rig.world->frame(1.0f / 60);
  ASSERT_TRUE(app::pilot::pressButton(*rig.world, &rig.attack.gameObject()));
  rig.mirror.show(1.0f / 60);
  EXPECT_EQ(rig.colour(rig.attack), ControlsMirror::pressedLook(attackOwn));
  for (int i = 0; i < 10; ++i) rig.frame();
  EXPECT_EQ(rig.colour(rig.attack), ControlsMirror::pressedLook(attackOwn));
  for (int i = 0; i < 6; ++i) rig.frame();
  EXPECT_EQ(rig.colour(rig.attack), attackOwn);
}

}  // namespace
