/*
 * Drives a button through a helper component that presses and releases it during chosen frames,
 * then compares the frames in which the button reported going down or up. The answers come one
 * frame after the event, while the stored press and release numbers are those of the event itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "animal/MyButton.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using testing_support::makeWorld;
using testing_support::run;

namespace {

// Presses and releases the button from inside given frames and records what it answers.
class Presser : public engine::Component {
 public:
  MyButton* button = nullptr;
  // -1 matches no frame count, so a frame left unset triggers nothing.
  int pressAt = -1, releaseAt = -1;
  std::vector<int> downFrames, upFrames;

  // Presses before it asks, so an answer given in the same frame would be recorded as 100 instead
  // of 101.
  void update() override {
    int frame = world().time().frameCount();
    if (frame == pressAt) button->onPointerDown();
    if (frame == releaseAt) button->onPointerUp();
    if (button->GetButtonDown()) downFrames.push_back(frame);
    if (button->GetButtonUp()) upFrames.push_back(frame);
  }
};

TEST(MyButton, GoesDownAndUpInTheFrameAfterThePressAndTheRelease) {
  auto world = makeWorld();
  auto& o = world->createObject("Button");
  auto& button = o.addComponent<MyButton>();
  auto& presser = o.addComponent<Presser>();
  presser.button = &button;
  presser.pressAt = 100;
  presser.releaseAt = 150;
  run(*world, 99);
  EXPECT_FALSE(button.GetButton());
  run(*world, 1);
  EXPECT_TRUE(button.GetButton());
  EXPECT_EQ(button.lastPressed, 100);
  // Runs on to frame 200, well past the release, so a repeated down or up answer would show as an
  // extra entry in the lists.
  run(*world, 100);
  EXPECT_FALSE(button.GetButton());
  EXPECT_EQ(button.LastReleased, 150);
  EXPECT_EQ(presser.downFrames, std::vector<int>{101});
  EXPECT_EQ(presser.upFrames, std::vector<int>{151});
}

TEST(MyButton, AnswersNothingBeforeAnyPress) {
  auto world = makeWorld();
  auto& button = world->createObject("Button").addComponent<MyButton>();
  for (int i = 0; i < 3; ++i) {
    // Frame 0 (before any frame) is one past the -1 sentinel, and still no press.
    EXPECT_FALSE(button.GetButton());
    EXPECT_FALSE(button.GetButtonDown());
    EXPECT_FALSE(button.GetButtonUp());
    run(*world, 1);
  }
}

}  // namespace
