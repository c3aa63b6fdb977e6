/*
 * Exercises the Animator through the dinosaur controller: parameters go in, time is advanced, and
 * the state, its time and the log are read back. Floats, bools and triggers only choose what
 * should play; the state changes on the next advance, so the tests step before looking. Most tests
 * step the animator directly for exact control of time, while the last one runs whole world frames
 * to show that it follows game time.
 */
#include "platform/graphics/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/animals_animation.h"
#include "support/test_world.h"

using engine::Animator;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : world(testing_support::makeWorld()) {
    animator = &world->createObject("Dino").addComponent<Animator>(
        content::animalController(content::AnimalKind::Dinosaur));
  }
  // Advances in steps of `dt` until `seconds` have passed.
  void advance(float seconds, float dt = 0.02f) {
    // Rounding keeps a quotient that falls just short of a whole number from losing a step. For
    // example, 0.5 s at 0.02 s makes 25 steps.
    for (long i = std::lround(seconds / dt); i > 0; --i) animator->advance(dt);
  }

  std::unique_ptr<engine::World> world;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, DampedFloatsConvergeWithoutOvershoot) {
  for (float target : {1.0f, -0.5f}) {
    // Without damping arguments the value is set at once, so the second target also starts from 0.
    animator->setFloat("Forward", 0);
    float previous = 0, halfway = 0;
    for (int step = 1; step <= 50; ++step) {  // one second of physics steps
      animator->setFloat("Forward", target, 0.1f, 0.02f);
      float now = animator->getFloat("Forward");
      EXPECT_LE(std::fabs(now), std::fabs(target) + 1e-6f);
      EXPECT_GE(std::fabs(now), std::fabs(previous));  // heads one way only
      previous = now;
      // Step 5 is 0.1 s in, exactly one damping time.
      if (step == 5) halfway = now;
    }
    EXPECT_NEAR(previous, target, 1e-3f);
    EXPECT_GT(std::fabs(halfway), 0.4f * std::fabs(target));  // about the damping time gets well along
    EXPECT_LT(std::fabs(halfway), 0.95f * std::fabs(target));
  }
  animator->setFloat("Turn", 2, 0, 0.02f);  // no damping time: at once
  EXPECT_EQ(animator->getFloat("Turn"), 2);
}

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceThenLocomotionResumes) {
  EXPECT_EQ(animator->currentState(), "Grounded");
  animator->setTrigger("Attack");
  animator->advance(0.02f);
  EXPECT_EQ(animator->currentState(), "Attack");
  EXPECT_FALSE(animator->getTrigger("Attack"));  // consumed
  advance(0.5f);
  // The attack lasts 1.1 s. The step that took the trigger adds nothing to the state's time, so 25
  // further steps give exactly 0.5 s.
  EXPECT_NEAR(animator->normalizedTime(), 0.5f / 1.1f, 1e-3f);
  // Brings the total to 1.12 s, just past the end of the attack.
  advance(0.62f);
  EXPECT_EQ(animator->currentState(), "Grounded");
  EXPECT_EQ(animator->previousState(), "Attack");
  advance(3);
  EXPECT_EQ(animator->currentState(), "Grounded");  // not played a second time
}

TEST_F(AnimatorTest, BoolsPickTheStateWhileTheyHold) {
  struct Case {
    bool fire, onGround;
    const char* state;
  } cases[] = {{false, false, "Airborne"}, {true, true, "breath fire"}, {true, false, "fly breath fire"},
               {false, true, "Grounded"}};
  for (const Case& c : cases) {
    animator->setBool("Fire", c.fire);
    animator->setBool("OnGround", c.onGround);
    advance(2);  // lets any breath of fire end first
    EXPECT_EQ(animator->currentState(), c.state) << c.fire << c.onGround;
  }
  // A breath of fire plays to its end even when the button is let go.
  animator->setBool("Fire", true);
  advance(0.1f);
  animator->setBool("Fire", false);
  advance(1.0f);
  EXPECT_EQ(animator->currentState(), "breath fire");
  EXPECT_GT(animator->normalizedTime(), 0.6f);
}

TEST_F(AnimatorTest, TimeLoopsWithinLoopingStatesAndFollowsSpeed) {
  animator->speed = 2;
  advance(1.5f);  // 3 s of a 1.2 s stride
  // 3 s over 1.2 s is 2.5 strides, and a looping state reports only the fraction, 0.5.
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
  animator->play("Dead");
  advance(2.0f);  // 4 s of a 2.4 s state: past its end
  // A state that does not loop keeps counting past 1, here to about 1.67, so callers can tell that
  // it has ended.
  EXPECT_NEAR(animator->normalizedTime(), 4.0f / 2.4f, 1e-3f);
}

TEST_F(AnimatorTest, DeathIsFinal) {
  animator->setTrigger("Dead");
  animator->advance(0.02f);
  // Each of these two would change the state from Grounded; from Dead neither may.
  animator->setTrigger("Attack");
  animator->setBool("OnGround", false);
  advance(5);
  EXPECT_EQ(animator->currentState(), "Dead");
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredWithOneLogLinePerName) {
  for (int i = 0; i < 3; ++i) {
    animator->setFloat("Speed", 1);
    animator->setBool("Forward", true);  // a float, not a bool
    animator->play("Dance");
  }
  EXPECT_EQ(animator->getFloat("Forward"), 0);
  EXPECT_EQ(animator->currentState(), "Grounded");
  int lines = 0;
  // A search from position 0 can only match at the start, so this counts the lines that begin with
  // the prefix.
  for (const auto& line : world->log().lines()) lines += line.rfind("animator:", 0) == 0;
  // Nine calls but three distinct complaints: Speed as a float, Forward as a bool, and the state
  // Dance.
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(world->log().contains("'Dinosaur' has no float parameter 'Speed'"));
}

TEST_F(AnimatorTest, AdvancesOnGameTimeAndACopyStartsFresh) {
  animator->setBool("OnGround", false);
  animator->applyRootMotion = true;
  testing_support::run(*world, 3, 0.02f);
  EXPECT_EQ(animator->currentState(), "Airborne");
  world->time().setTimeScale(0);
  float before = animator->stateTime();
  testing_support::run(*world, 10, 0.02f);
  EXPECT_EQ(animator->stateTime(), before);

  auto& copy = world->instantiate(animator->gameObject());
  auto* twin = copy.getComponent<Animator>();
  ASSERT_NE(twin, nullptr);
  // Parameters and state go back to the controller's starting values in a copy, although the
  // original has OnGround false and is Airborne. The applyRootMotion setting is carried over.
  EXPECT_TRUE(twin->getBool("OnGround"));
  EXPECT_EQ(twin->currentState(), "Grounded");
  EXPECT_TRUE(twin->applyRootMotion);
}

}  // namespace
