/*
 * Checks that the locks on a level strip copy the active state of the badges they are paired with,
 * both when the strip is shown and as frames run. Badges are created outside the strip, so hiding
 * the strip leaves them alone.
 */
#include "menus/LevelStripLocks.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::run;

TEST(LevelStripLocks, EachStripLockFollowsItsCardBadge) {
  auto world = testing_support::makeWorld();
  engine::GameObject& strip = world->createObject("Grid");
  strip.setActive(false);
  auto& locks = strip.addComponent<LevelStripLocks>();
  std::vector<engine::GameObject*> badges, stripLocks;
  for (int i = 0; i < 3; ++i) {
    badges.push_back(&world->createObject("Badge" + std::to_string(i)));
    stripLocks.push_back(&world->createObject("Lock" + std::to_string(i), &strip));
    locks.locks.emplace_back(badges.back(), stripLocks.back());
  }
  badges[0]->setActive(false);  // level 1 open before the strip shows
  strip.setActive(true);
  EXPECT_FALSE(stripLocks[0]->activeSelf()) << "in step as soon as it shows";
  EXPECT_TRUE(stripLocks[1]->activeSelf());

  badges[1]->setActive(false);
  run(*world, 1);
  EXPECT_FALSE(stripLocks[1]->activeSelf());
  EXPECT_TRUE(stripLocks[2]->activeSelf());

  // A badge that is gone leaves its lock as it was; the others keep following.
  world->destroy(*badges[2]);
  // Following works in both directions: lock 0 went off with its badge and must come back with it,
  // even though pair 2 now refers to a destroyed object.
  badges[0]->setActive(true);
  run(*world, 2);
  EXPECT_TRUE(stripLocks[2]->activeSelf());
  EXPECT_TRUE(stripLocks[0]->activeSelf());
}

}  // namespace
