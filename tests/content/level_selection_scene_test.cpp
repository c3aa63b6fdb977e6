#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/canvas/canvas_system.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"

namespace {

struct ScreenCase {
  std::string kind;                 // "Dino", "Gorilla" or "Snake"
  std::string modeKey;              // the kind's flag
  std::string lockKey;              // the kind's unlock key
  int levelLock;                    // its value
  std::vector<std::string> clicks;  // object paths pressed before looking
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.kind << " after " << c.clicks.size() << " presses"; }

// Every control a player can see lies on the 1280x720 screen, and a press anywhere on it reaches
// it: nothing drawn above it takes the press.
class LevelSelectionLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(LevelSelectionLayout, VisibleControlsAreOnScreenAndReachable) {
  const ScreenCase& c = GetParam();
  engine::World world(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue(), 1);
  auto& canvas = world.addSystem(std::make_unique<engine::CanvasSystem>(world));
  world.addSystem(std::make_unique<engine::TweenSystem>());
  world.store().setInt(c.modeKey, 1);
  world.store().setInt("ENV1", 1);
  world.store().setInt(c.lockKey, c.levelLock);
  world.loadScene("Level_Selection");
  for (const std::string& path : c.clicks) {
    engine::GameObject* o = world.find(path);
    ASSERT_TRUE(o) << path;
    o->getComponent<engine::Button>()->click();
  }
  world.frame(1.0f / 60);

  int buttons = 0;
  for (const engine::CanvasElement& e : canvas.layout()) {
    engine::Rect r = e.bounds();
    EXPECT_GE(r.x, 0) << e.object->path();
    EXPECT_GE(r.y, 0) << e.object->path();
    EXPECT_LE(r.x + r.width, 1280.5f) << e.object->path();
    EXPECT_LE(r.y + r.height, 720.5f) << e.object->path();
    auto* button = e.object->getComponent<engine::Button>();
    if (!button || !button->isActiveAndEnabled()) continue;
    ++buttons;
    for (float fx : {0.2f, 0.5f, 0.8f})
      for (float fy : {0.2f, 0.5f, 0.8f})
        EXPECT_EQ(canvas.targetAt({r.x + r.width * fx, r.y + r.height * fy}), e.object)
            << e.object->path() << " is covered at " << fx << ", " << fy;
  }
  EXPECT_GE(buttons, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LevelSelectionLayout,
    // The mode panel with free mode open; the level panel on an open level; on a locked one.
    ::testing::Values(
        ScreenCase{"Dino", "dino_Mode", "LevelLock", 10, {}},
        ScreenCase{"Gorilla", "gorilla_Mode", "LevelLock_Two", 10, {"Canvas/Gorilla/ModePanel/Modes/ChallengeMode"}},
        ScreenCase{"Snake",
                   "snake_Mode",
                   "LevelLock_Three",
                   3,
                   {"Canvas/Snake/ModePanel/Modes/ChallengeMode", "Canvas/Snake/LevelPanel/Left"}}),
    [](const auto& info) { return info.param.kind; });

}  // namespace
