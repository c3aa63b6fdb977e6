#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/scenario.h"
#include "content/scenes.h"
#include "platform/store.h"
#include "state/Globalscript.h"

namespace {

// Plays the same scenario in a fresh world and returns a hash of the final state dump.
size_t playAndHash(const std::string& scenario, uint64_t seed) {
  Globalscript::resetForNewRun();
  engine::World world(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue(), seed);
  std::ostringstream out;
  app::ScenarioDriver driver(world, 1.0f / 60.0f, out);
  EXPECT_EQ(driver.runText(scenario, "replay"), app::ScenarioResult::Passed) << out.str();
  return std::hash<std::string>{}(app::dumpState(world));
}

TEST(Determinism, TheSameScenarioAndSeedGiveTheSameFinalState) {
  const std::string scenario =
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
      "wait 2\n";
  size_t first = playAndHash(scenario, 7);
  EXPECT_EQ(playAndHash(scenario, 7), first);
  Globalscript::resetForNewRun();
}

}  // namespace
