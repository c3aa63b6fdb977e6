// The level HUD's layout: what each counter and bar says about itself, and where it sits.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/canvas.h"
#include "support/level_hud_world.h"
#include "support/test_world.h"

namespace {

using testing_support::levelWithHud;
using testing_support::screenRect;

// Shared edges count as inside, so a caption flush with its bar still passes. There is no
// tolerance for rounding.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
// The comparisons are strict, so rectangles that only share an edge do not meet: with a at x 0 and
// width 10, and b at x 10, the test 10 < 10 fails.
bool meet(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// A missing object, an object without a Text and an empty text all give "", so a wrong path shows
// up as a failed comparison, not as a crash.
std::string textOf(engine::World& world, const std::string& path) {
  engine::GameObject* o = world.find(path, true);
  auto* text = o ? o->getComponent<engine::Text>() : nullptr;
  return text ? text->text : "";
}

TEST(LevelHudLayout, TheMissionCounterTakesTheSamePlaceInEveryLevel) {
  engine::Rect first;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    auto world = levelWithHud(level);
    engine::Rect row0 = screenRect(*world, "Canvas/levelingBar/Row0");
    engine::Rect row1 = screenRect(*world, "Canvas/levelingBar/Row1");
    // A row of zero width counts as not shown, and the other row then stands for the counter.
    engine::Rect top = row0.width > 0 ? row0 : row1;
    ASSERT_GT(top.width, 0);
    // Level 1 sets the place that levels 2 to 10 are held to, so the loop has to begin there.
    if (level == 1) first = top;
    EXPECT_EQ(top, first);
    if (row0.width > 0 && row1.width > 0) {
      EXPECT_FALSE(meet(row0, row1));
      EXPECT_GT(row1.y, row0.y);
    }
  }
}

TEST(LevelHudLayout, TheEnergyAndPointsBarsSayWhatTheyAre) {
  auto world = levelWithHud(1);
  struct Case {
    const char* bar;
    const char* caption;
    const char* label;
    const char* value;  // the bar's own reading, which the caption must leave clear; may be none
  };
  for (Case c : {Case{"Canvas/StaminaBar", "Canvas/StaminaBar/Caption", "ENERGY", nullptr},
                 Case{"Canvas/pointsBar", "Canvas/pointsBar/Caption", "POINTS", "Canvas/pointsBar/Points"}}) {
    SCOPED_TRACE(c.bar);
    engine::Rect bar = screenRect(*world, c.bar);
    engine::Rect caption = screenRect(*world, c.caption);
    ASSERT_GT(bar.width, 0);
    // A caption of zero width could lie inside the bar and still show nothing, so the width is
    // settled before the placement checks.
    ASSERT_GT(caption.width, 0);
    EXPECT_EQ(textOf(*world, c.caption), c.label);
    EXPECT_TRUE(inside(caption, bar));
    if (c.value) {
      engine::Rect value = screenRect(*world, c.value);
      EXPECT_TRUE(inside(value, bar));
      EXPECT_FALSE(meet(caption, value));
    }
  }
}

TEST(LevelHudLayout, AMealNoticeShowsInTheOneBannerUnderTheLevelCounter) {
  auto world = levelWithHud(2);
  engine::GameObject* meals = world->find("Canvas/Meals", true);
  ASSERT_NE(meals, nullptr);
  engine::GameObject* notice = nullptr;
  // The banner is left out by name because it can carry the same words as the notice being looked
  // for.
  for (engine::GameObject* child : meals->children())
    if (auto* text = child->getComponent<engine::Text>(); child->name != "Banner" && text && text->text == "A PERSON EATEN")
      notice = child;
  ASSERT_NE(notice, nullptr);
  notice->setActive(true);  // as a meal shows it
  // The HUD needs this time to act: afterwards the notice is switched off again and its words
  // stand in the banner.
  testing_support::run(*world, 2);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(textOf(*world, "Canvas/Meals/Banner"), "A PERSON EATEN");
  engine::Rect banner = screenRect(*world, "Canvas/Meals/Banner");
  ASSERT_GT(banner.width, 0);
  EXPECT_FALSE(meet(banner, screenRect(*world, "Canvas/LevelBox")));
}

}  // namespace
