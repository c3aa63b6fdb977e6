// Worlds made one after another, or side by side, in one process: each plays from the game's
// first-use values, as a fresh process would, and none sees what another changes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "support/first_difference.h"

namespace {

// The first city's challenge level 4 with the dinosaur, walked into for a while.
const char* const kPlay =
    "set ENV1 1\n"
    "set dino_Mode 1\n"
    "set ChallengeMode 1\n"
    "set CurrentLevel 4\n"
    "load ENV1\n"
    "wait 1\n"
    "axis Vertical 1\n"
    "wait 1\n";

std::unique_ptr<engine::World> makeGame() {
  std::string notice;
  return app::makeWorld(app::headlessOptions(":memory:", 7), notice);
}

void play(engine::World& world, const std::string& scenario) {
  std::ostringstream out;
  app::ScenarioDriver driver(world, 1.0f / 60.0f, out);
  ASSERT_EQ(driver.runText(scenario, "play"), app::ScenarioResult::Passed) << out.str();
}


/// Every run-wide static of the class table, as the state dump shows them.
nlohmann::json statics(engine::World& world) { return nlohmann::json::parse(app::dumpState(world))["state"]; }

/// Changes every bool, int and float static of the class table, as a long run might have.
void changeEveryStatic(engine::World& world) {
  world.makeCurrent();
  for (const engine::ClassInfo* info : engine::ClassRegistry::get().all())
    for (const engine::StaticFieldInfo& f : info->staticFields) {
      engine::Value v = f.get();
      if (auto* b = std::get_if<bool>(&v)) f.set(engine::Value{!*b});
      else if (auto* i = std::get_if<int>(&v)) f.set(engine::Value{*i + 3});
      else if (auto* x = std::get_if<float>(&v)) f.set(engine::Value{*x + 2.5f});
    }
}

TEST(RunState, AWorldMadeAfterAnotherPlaysAsTheFirstDidWithoutAnyReset) {
  std::string first;
  {
    auto world = makeGame();
    play(*world, kPlay);
    first = app::dumpState(*world);
    changeEveryStatic(*world);
    EXPECT_NE(testing_support::firstDifference(app::dumpState(*world), first), "");
  }
  auto world = makeGame();
  play(*world, kPlay);
  EXPECT_EQ(testing_support::firstDifference(app::dumpState(*world), first), "");
}

TEST(RunState, WhatASecondWorldDoesStaysOutOfTheFirst) {
  auto first = makeGame();
  play(*first, kPlay);
  nlohmann::json before = statics(*first);
  {
    auto second = makeGame();
    play(*second, kPlay);
    changeEveryStatic(*second);
    play(*second, "wait 0.5\n");
    EXPECT_EQ(statics(*first), before);
    EXPECT_NE(statics(*second), before);
  }
  EXPECT_EQ(statics(*first), before);
  play(*first, "expect Globalscript.currentlevel == 1\nexpect Game_Dailogue.checkTarget == false\n");
}

}  // namespace
