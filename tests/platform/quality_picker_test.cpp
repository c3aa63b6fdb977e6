// The quality picker: the frames actually drawn choose the quality; the player's choice stands.

#include "platform/core/quality_picker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/device.h"
#include "support/test_world.h"

namespace {

using engine::FrameRateJudge;

/// Feeds `seconds` of frames of `frame` seconds each; the levels stepped down to, in order.
std::vector<int> feed(FrameRateJudge& judge, int& level, float frame, float seconds) {
  std::vector<int> steps;
  for (float t = 0; t < seconds; t += frame)
    if (auto lower = judge.feed(frame, level)) steps.push_back(level = *lower);
  return steps;
}

TEST(FrameRateJudge, StepsDownWhileTheFramesStayUnderTheDisplaysRate) {
  struct Case {
    const char* name;
    float fps;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {"keeps up", 60, {}},
      {"a little under the rate still keeps up", 57, {}},
      {"slow: one level a sample", 40, {1, 0}},
      {"very slow stops at the lowest", 8, {1, 0}},
      {"a few frames a second are judged too", 3, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameRateJudge judge(60);
    judge.restart();
    int level = 2;
    EXPECT_EQ(feed(judge, level, 1 / c.fps, 12), c.steps);
    EXPECT_TRUE(judge.settled());
  }
}

TEST(FrameRateJudge, JudgesOnlyTheFirstSecondsAndNotTheLoadsFrames) {
  FrameRateJudge judge(60);
  judge.restart();
  int level = 2;
  EXPECT_TRUE(feed(judge, level, 2.5f, 10).empty());  // a load's long frames are not judged
  EXPECT_TRUE(feed(judge, level, 1 / 60.0f, 0.45f).empty());  // settling
  EXPECT_TRUE(feed(judge, level, 1 / 60.0f, 2).empty());
  ASSERT_TRUE(judge.settled());
  EXPECT_TRUE(feed(judge, level, 1 / 20.0f, 10).empty());  // later slow frames change nothing
  judge.restart();  // a new scene is judged afresh
  EXPECT_EQ(feed(judge, level, 1 / 20.0f, 3), std::vector<int>{1});
  FrameRateJudge fast(144);  // the rate is the display's, not a fixed 60
  fast.restart();
  level = 2;
  EXPECT_EQ(feed(fast, level, 1 / 60.0f, 3), std::vector<int>{1});
}

struct PickerRig {
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::Device& device = world->addSystem(std::make_unique<engine::Device>(*world, engine::DeviceSettings{}));
  engine::QualityPicker& add() {
    return world->addSystem(std::make_unique<engine::QualityPicker>(*world, 60.0f, "AutoQuality"));
  }
};

TEST(QualityPicker, SlowFramesLowerTheQualityAndTheChoiceIsSavedForTheNextRun) {
  PickerRig rig;
  rig.add();
  ASSERT_EQ(rig.device.qualityLevel(), 2);
  testing_support::runSeconds(*rig.world, 5, 1 / 25.0f);  // the test's frame clock: 25 fps
  EXPECT_EQ(rig.device.qualityLevel(), 0);
  EXPECT_EQ(rig.world->store().getInt("AutoQuality"), 1);

  PickerRig next;
  next.world->store().setInt("AutoQuality", 2);
  next.add();
  EXPECT_EQ(next.device.qualityLevel(), 1);
  testing_support::runSeconds(*next.world, 3, 1 / 60.0f);
  EXPECT_EQ(next.device.qualityLevel(), 1);
}

TEST(QualityPicker, TheSettingsPanelsChoiceStands) {
  PickerRig rig;
  rig.add();
  rig.device.setQualityLevel(2);
  testing_support::runSeconds(*rig.world, 3, 1 / 15.0f);
  EXPECT_EQ(rig.device.qualityLevel(), 2);
  EXPECT_EQ(rig.world->store().getInt("AutoQuality"), 0);
}

}  // namespace
