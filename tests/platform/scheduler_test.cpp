/*
 * Checks callbacks timed in unscaled seconds, which go on elapsing while the time scale is zero,
 * against delayed calls by operation name, which wait for game time. Both kinds append to one
 * shared list, and the tests step the world frame by frame and compare the list's contents and
 * order.
 */
#include "platform/core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "support/test_world.h"

namespace {

// Outlives each world, so the fixture empties it before and after each test.
std::vector<std::string> fired;

class Pinger : public engine::Component {
 public:
  void ping() { fired.push_back("delayed call"); }
};

const engine::Registration<Pinger> kPinger([] {
  return engine::ClassBuilder<Pinger>("SchedulerPinger").op("ping", &Pinger::ping).build();
});

class UnscaledCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    fired.clear();
    world = testing_support::makeWorld();
    // The world owns the component; this pointer is valid only while that world lives.
    pinger = &world->createObject("pinger").addComponent<Pinger>();
    testing_support::run(*world, 1);
  }
  void TearDown() override { fired.clear(); }

  engine::TimerId note(double seconds, const std::string& what) {
    // what is captured by value because the callback runs after this call has returned.
    return world->scheduler().afterUnscaled(seconds, [what] { fired.push_back(what); });
  }

  // Two frames make exactly 0.5, so a timer falls due on a known frame without rounding.
  static constexpr float kDt = 0.25f;  // seconds a frame, exact in binary
  std::unique_ptr<engine::World> world;
  Pinger* pinger = nullptr;
};

TEST_F(UnscaledCallbacks, ElapseUnderAPauseThatHoldsDelayedCalls) {
  world->time().setTimeScale(0);
  pinger->invoke("ping", 0.5f);
  note(0.5, "network answer");
  testing_support::run(*world, 1, kDt);
  EXPECT_TRUE(fired.empty()) << "a quarter second is not yet half of one";
  testing_support::run(*world, 1, kDt);
  EXPECT_EQ(fired, (std::vector<std::string>{"network answer"}));
  testing_support::run(*world, 20, kDt);
  EXPECT_EQ(fired, (std::vector<std::string>{"network answer"})) << "once, and the delayed call is still held";

  world->time().setTimeScale(1);
  // Six frames give at most 0.6 s of game time, enough for the 0.5 s delay.
  testing_support::run(*world, 6, kDt);  // game time counts at most 0.1 s of a long frame
  EXPECT_EQ(fired, (std::vector<std::string>{"network answer", "delayed call"}));
}

TEST_F(UnscaledCallbacks, FireEarliestFirstAndCancelledOnesNever) {
  // The first frame reaches 0.25 and the second 0.5; timers due together run in the order they
  // were added.
  note(0.5, "late");
  note(0.25, "early");
  engine::TimerId dropped = note(0.25, "dropped");
  note(0.25, "early too");
  EXPECT_TRUE(world->scheduler().cancelUnscaled(dropped));
  EXPECT_FALSE(world->scheduler().cancelUnscaled(dropped));
  testing_support::run(*world, 2, kDt);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "early too", "late"}));
  EXPECT_FALSE(world->scheduler().cancelUnscaled(1)) << "already ran";
}

TEST_F(UnscaledCallbacks, ACallbackMayCancelOrScheduleOthers) {
  engine::TimerId victim = 0;
  // Captured by reference, since victim gets its id only after this callback is scheduled.
  world->scheduler().afterUnscaled(0, [&] {
    fired.push_back("first");
    world->scheduler().cancelUnscaled(victim);
    note(0, "scheduled while firing");
  });
  victim = note(0, "cancelled by the first");
  testing_support::run(*world, 1, kDt);
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
  testing_support::run(*world, 1, kDt);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "scheduled while firing"})) << "waits for the next frame";
}

}  // namespace
