/*
 * Checks that values kept per run belong to a world and not to the process. A counter is read
 * through whichever run state is current, while worlds are made, run, switched and destroyed
 * around it. The same holds for object handles, whose table starts fresh with each world.
 */
#include "platform/core/run_state.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "support/test_world.h"

namespace {

struct Counter {
  int n = 5;
};

// Looks up the current state on every call, so the result must not be kept across a change of
// world.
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
    // `b` is the newer world and was current until here; running a frame of `a` switches back
    // without a makeCurrent().
    a->frame(0.02f);
    EXPECT_EQ(counter(), 10) << "a world that runs is the current one";
    b->makeCurrent();
    EXPECT_EQ(counter(), 20);
  }
  EXPECT_EQ(counter(), 10) << "back to the world that is left";
  a.reset();
  // Neither the 1 written before the first world nor the 10 of `a` comes back.
  EXPECT_EQ(counter(), 5) << "with no world, a spare made fresh";
}

TEST(RunState, AValueReadsAndWritesLikeItsVariable) {
  // The object itself is constant and can still be assigned through, since the number lives in the
  // current world's state: 7 + 3 + 1 = 11.
  static constexpr engine::RunValue<&Counter::n> n{};
  auto world = testing_support::makeWorld();
  n = 7;
  n += 3;
  ++n;
  int copy = n;
  EXPECT_EQ(copy, 11);
  EXPECT_EQ(world->runState().get<Counter>().n, 11);
}

TEST(RunState, EachWorldNamesItsObjectsFromAFreshTableAndAReferencePastItsWorldReadsNull) {
  engine::Ref<engine::GameObject> kept;
  engine::Handle first;
  {
    auto a = testing_support::makeWorld();
    engine::GameObject& o = a->createObject("A");
    kept = &o;
    first = o.handle();
    EXPECT_TRUE(kept);
  }
  EXPECT_FALSE(kept);
  auto b = testing_support::makeWorld();
  engine::GameObject& o = b->createObject("B");
  EXPECT_EQ(o.handle().index, first.index) << "the same slot of a table made fresh";
  EXPECT_EQ(o.handle().generation, first.generation);
  EXPECT_FALSE(kept) << "a slot of the same number in another world's table is not the old object";
  b->destroy(o);
  EXPECT_EQ(b->runState().handles().inUse(), 0u);
}

}  // namespace
