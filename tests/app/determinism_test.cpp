#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/game.h"
#include "app/scenario.h"
#include "platform/physics_world.h"
#include "state/Globalscript.h"

namespace {

// Plays the same scenario in a fresh world and returns a hash of the final state dump.
size_t playAndHash(const std::string& scenario, uint64_t seed) {
  Globalscript::resetForNewRun();
  app::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  options.seed = seed;
  options.seedGiven = true;
  std::string notice;
  auto world = app::makeWorld(options, notice);
  EXPECT_NE(world->system<engine::PhysicsWorld>(), nullptr);
  std::ostringstream out;
  app::ScenarioDriver driver(*world, options.dt, out);
  EXPECT_EQ(driver.runText(scenario, "replay"), app::ScenarioResult::Passed) << out.str();
  return std::hash<std::string>{}(app::dumpState(*world));
}

TEST(Determinism, TheSameScenarioAndSeedGiveTheSameFinalState) {
  const std::string scenario =
      "set ENV2 1\n"
      "load Sandbox\n"
      "axis Vertical 1\n"
      "axis Horizontal 0.5\n"
      "wait 2\n"
      "press Sprint\n"
      "wait 1\n"
      "release Sprint\n"
      "press Jump\n"
      "frames 2\n"
      "release Jump\n"
      "axis Vertical 0\n"
      "wait 2\n"
      "expect DinoController.m_IsGrounded == true\n";
  size_t first = playAndHash(scenario, 7);
  EXPECT_EQ(playAndHash(scenario, 7), first);
  Globalscript::resetForNewRun();
}

}  // namespace
