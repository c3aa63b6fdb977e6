// The score pop-ups: a fixed pool of labels used in turn, each shown for its time with a drift.

#include "city_fixture.h"

namespace city_test {
namespace {

class FloatingPointTest : public CityTest {};

TEST_F(FloatingPointTest, FourPopupsOnAPoolOfThreeReuseTheFirstLabel) {
  FloatingPoint& spawner = popups(3);
  steps(1);
  for (float score : {1.0f, 0.1f, 3.5f, 100.0f}) spawner.showFloatingText(score);
  EXPECT_EQ(shownPopups(), "+100 +0.1 +3.5");
  EXPECT_EQ(spawner.index, 1);
}

TEST_F(FloatingPointTest, ALabelHidesAfterItsTimeAndAReshowDoesNotRestartIt) {
  FloatingPoint& spawner = popups(1);
  steps(1);
  spawner.showFloatingText(1);
  seconds(0.6f);
  spawner.showFloatingText(2);  // still showing: new text, same timer
  EXPECT_EQ(shownPopups(), "+2");
  seconds(0.5f);
  EXPECT_EQ(shownPopups(), "");
}

TEST_F(FloatingPointTest, EachShowingDriftsTheLabelByANewOffsetWithinTheIntensity) {
  FloatingPoint& spawner = popups(1);
  auto& label = *spawner.gameObject().children().front();
  label.getComponent<FloatingText>()->RandomizeIntensity = {30, 10, 0};
  steps(1);
  Vec3 last = label.transform().localPosition();
  Vec3 total;
  for (int i = 0; i < 5; ++i) {
    spawner.showFloatingText(1);
    Vec3 now = label.transform().localPosition();
    Vec3 step = now - last;
    EXPECT_LE(std::abs(step.x), 30);
    EXPECT_LE(std::abs(step.y), 10);
    EXPECT_EQ(step.z, 0);
    total = total + step;
    last = now;
    seconds(1.1f);
  }
  EXPECT_NE(total.x, 0);  // never put back: the offsets add up
}

TEST_F(FloatingPointTest, AnEmptyPoolShowsNothing) {
  FloatingPoint& spawner = popups(0);
  steps(1);
  spawner.showFloatingText(5);
  EXPECT_EQ(spawner.index, 0);
}

}  // namespace
}  // namespace city_test
