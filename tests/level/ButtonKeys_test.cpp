/*
 * Sets named input buttons down and up, runs frames, and counts clicks through listeners on two
 * controls. The counters are locals of the test, so they can still be read after a control is
 * destroyed.
 */
#include "level/ButtonKeys.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "support/test_world.h"

using testing_support::makeWorld;
using testing_support::run;

namespace {

TEST(ButtonKeys, AnInputButtonGoingDownClicksItsControlOnce) {
  auto world = makeWorld();
  auto& hud = world->createObject("Controls");
  auto& bite = world->createObject("Bite", &hud).addComponent<engine::Button>();
  auto& swipe = world->createObject("Swipe", &hud).addComponent<engine::Button>();
  int bites = 0, swipes = 0;
  bite.addListener([&] { ++bites; });
  swipe.addListener([&] { ++swipes; });
  hud.addComponent<ButtonKeys>().keys = {{"Attack", &bite}, {"Attack2", &swipe}};

  world->input().setButton("Attack", true);
  run(*world, 3);  // held for three frames: one click
  EXPECT_EQ(bites, 1);
  EXPECT_EQ(swipes, 0);
  // The release matters: with the button still down, the next setButton would be no new press, and
  // the count would stay at 1 even for an unlocked control.
  world->input().setButton("Attack", false);
  run(*world, 1);

  // A locked control ignores the key; a destroyed one is skipped.
  bite.interactable = false;
  world->input().setButton("Attack", true);
  run(*world, 1);
  EXPECT_EQ(bites, 1);
  world->destroy(swipe.gameObject());
  run(*world, 1);
  world->input().setButton("Attack2", true);
  run(*world, 1);
  EXPECT_EQ(swipes, 0);
}

}  // namespace
