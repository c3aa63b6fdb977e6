#include "platform/core/run_state.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

struct Counter {
  int n = 5;
};

int& counter() { return engine::RunState::current().get<Counter>().n; }

TEST(RunState, EachWorldHasItsOwnValuesAndTheNewestLeftTakesOverWhenOneEnds) {
  counter() = 1;  // while no world exists
  auto a = testing_support::makeWorld();
  EXPECT_EQ(counter(), 5) << "a world starts from the first-use values";
  counter() = 10;
  {
    auto b = testing_support::makeWorld();
    EXPECT_EQ(counter(), 5);
    counter() = 20;
    a->frame(0.02f);
    EXPECT_EQ(counter(), 10) << "a world that runs is the current one";
    b->makeCurrent();
    EXPECT_EQ(counter(), 20);
  }
  EXPECT_EQ(counter(), 10) << "back to the world that is left";
  a.reset();
  EXPECT_EQ(counter(), 5) << "with no world, a spare made fresh";
}

TEST(RunState, AValueReadsAndWritesLikeItsVariable) {
  static constexpr engine::RunValue<&Counter::n> n{};
  auto world = testing_support::makeWorld();
  n = 7;
  n += 3;
  ++n;
  int copy = n;
  EXPECT_EQ(copy, 11);
  EXPECT_EQ(world->runState().get<Counter>().n, 11);
}

}  // namespace
