// The frame-statistics box finds a place that covers none of the HUD.
#include <gtest/gtest.h>

#include <vector>

#include "render/overlay_place.h"
#include "support/level_hud_world.h"

namespace {

using engine::Rect;

TEST(StatsOverlay, TakesTheFirstFreePlaceAlongTheBottomThenTheTop) {
  const engine::Vec2 screen{400, 200}, size{100, 20};
  struct Case {
    const char* what;
    std::vector<Rect> taken;
    Rect expected;
  };
  // The box keeps 4 pixels from the edges, so the bottom row lies at y = 200 - 20 - 4 = 176. A
  // button ending at x = 60 pushes the box on to x = 68. With both rows blocked, the first place
  // is returned although it overlaps.
  const Case cases[] = {
      {"nothing shown", {}, {4, 176, 100, 20}},
      {"a button in the bottom left", {{0, 150, 60, 50}}, {68, 176, 100, 20}},
      {"the bottom edge full", {{0, 150, 400, 50}}, {4, 4, 100, 20}},
      {"no room anywhere", {{0, 0, 400, 200 - 60}, {0, 150, 400, 50}}, {4, 176, 100, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::overlayPlace(screen, size, c.taken), c.expected) << c.what;
}

TEST(StatsOverlay, NeverCoversTheCoinCounterOrAnyControlOfALevel) {
  for (int level : {0, 1, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    auto world = testing_support::levelWithHud(level);
    const engine::Vec2 screen{1280, 720};
    std::vector<Rect> shown = render::shownRects(world->system<engine::CanvasSystem>()->layout(), screen);
    Rect coins = testing_support::screenRect(*world, "Canvas/ScoreBar");
    // Without this check an empty coin rectangle could make the overlap test below pass without
    // proving anything.
    ASSERT_GT(coins.width, 0);
    // The statistics line is some 620 pixels wide at its font.
    Rect box = render::overlayPlace(screen, {620, 28}, shown);
    EXPECT_FALSE(render::overlaps(box, coins));
    // The shown rectangles come from the same layout, so a control added to a level is covered
    // without changing this test.
    for (const Rect& r : shown) EXPECT_FALSE(render::overlaps(box, r)) << r.x << "," << r.y;
  }
}

}  // namespace
