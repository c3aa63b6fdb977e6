// The HUD's banners: one notice at a time, each for its time, the rest waiting in order.
#include <gtest/gtest.h>

#include <string>

#include "content/ui.h"
#include "platform/canvas/banner_queue.h"
#include "platform/canvas/canvas_system.h"
#include "support/test_world.h"

namespace {

using engine::BannerQueue;
using engine::GameObject;

class BannerQueueTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  GameObject& root = content::makeCanvas(*world);
  GameObject& group = content::makeGroup(root, "Notices");
  engine::Text& banner = content::makeText(group, "Banner", "", 30);
  BannerQueue& queue = group.addComponent<BannerQueue>();
  engine::Text& person = content::makeText(group, "Person", "A PERSON EATEN", 30);
  engine::Text& animal = content::makeText(group, "Animal", "AN ANIMAL EATEN", 30);
  engine::Text& bus = content::makeText(group, "Bus", "A BUS DESTROYED", 30);

  void SetUp() override {
    queue.display = &banner;
    queue.showSeconds = 1;
    for (engine::Text* t : {&person, &animal, &bus}) t->gameObject().setActive(false);
    step(0.1f);
  }
  void step(float seconds) { testing_support::runSeconds(*world, seconds, 0.01f); }
  void show(engine::Text& notice) {
    notice.gameObject().setActive(true);
    step(0.02f);
  }
  // The banner's notice, or "" when it is hidden.
  std::string onShow() const { return banner.gameObject().activeInHierarchy() ? banner.text : ""; }
};

TEST_F(BannerQueueTest, ANoticeShowsInTheBannerAndExpires) {
  EXPECT_EQ(onShow(), "");
  show(person);
  EXPECT_EQ(onShow(), "A PERSON EATEN");
  EXPECT_FALSE(person.gameObject().activeSelf());  // the notice itself never piles onto the banner
  step(0.9f);
  EXPECT_EQ(onShow(), "A PERSON EATEN");
  step(0.2f);
  EXPECT_EQ(onShow(), "");
}

TEST_F(BannerQueueTest, LaterNoticesWaitTheirTurnInOrder) {
  show(person);
  show(animal);
  show(bus);
  EXPECT_EQ(onShow(), "A PERSON EATEN");
  EXPECT_EQ(queue.waiting().size(), 2u);
  step(1);
  EXPECT_EQ(onShow(), "AN ANIMAL EATEN");
  step(1);
  EXPECT_EQ(onShow(), "A BUS DESTROYED");
  step(1);
  EXPECT_EQ(onShow(), "");
}

TEST_F(BannerQueueTest, RepeatsDoNotPileUpAndTheQueueIsBounded) {
  show(person);
  show(person);  // the one on show again: up for its full time, nothing queued
  EXPECT_TRUE(queue.waiting().empty());
  show(animal);
  show(animal);
  EXPECT_EQ(queue.waiting().size(), 1u);
  show(bus);
  show(person);  // a third waiting notice drops the oldest one
  ASSERT_EQ(queue.waiting().size(), 2u);
  EXPECT_EQ(queue.waiting().front(), "A BUS DESTROYED");
  EXPECT_EQ(queue.waiting().back(), "A PERSON EATEN");
}

TEST_F(BannerQueueTest, GameTimeStandingStillHoldsTheBanner) {
  show(person);
  world->time().setTimeScale(0);
  step(3);
  EXPECT_EQ(onShow(), "A PERSON EATEN");
  world->time().setTimeScale(1);
  step(1.1f);
  EXPECT_EQ(onShow(), "");
}

}  // namespace
