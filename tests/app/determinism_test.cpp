#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "platform/physics/physics_world.h"
#include "support/wasm_skip.h"

namespace {

// Plays the same scenario in a fresh world and returns a hash of the final state dump.
size_t playAndHash(const std::string& scenario, uint64_t seed) {
  app::Options options = app::headlessOptions(":memory:", seed);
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
}

// The pose hash that the replay ends with. When the Sandbox scene, the animal or the physics
// change on purpose, re-pin it: run
//   build/test/stomptown --headless --seed 7 --date 2026-03-10 --save :memory:
//       --script tests/scenarios/sandbox_replay.scn
// and copy the printed hash here (the failure below prints it too).
constexpr const char* kPinnedPoseHash = "4f68286172d1e72c";

// Plays the replay scenario in the game binary and returns the hash it prints, or "" when the
// run failed or printed none.
std::string replayPoseHash() {
  std::string cmd = std::string(STOMPTOWN_BINARY) + " --headless --seed 7 --date 2026-03-10 --save :memory: --script " +
                    STOMPTOWN_SOURCE_DIR "/tests/scenarios/sandbox_replay.scn 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  size_t at = output.find("posehash ");
  if (at == std::string::npos) return "";
  size_t from = at + 9;
  return output.substr(from, output.find('\n', from) - from);
}

// The replay played in this process, with the binary's flags, ends with the pinned poses too: the
// wasm build, which cannot start the binary, is held to the native build's physics by this.
TEST(Determinism, TheReplayInThisProcessPlacesEveryObjectAsThePinnedRunDid) {
  const char* const args[] = {"--headless", "--seed", "7", "--date", "2026-03-10", "--save", ":memory:"};
  auto parsed = app::parseCommandLine(static_cast<int>(std::size(args)), args);
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  const app::Options& options = std::get<app::Options>(parsed);
  std::string notice;
  auto world = app::makeWorld(options, notice);
  ASSERT_NE(world, nullptr) << notice;
  std::ostringstream out;
  app::ScenarioDriver driver(*world, options.dt, out);
  EXPECT_EQ(driver.runFile(STOMPTOWN_SOURCE_DIR "/tests/scenarios/sandbox_replay.scn"), app::ScenarioResult::Passed)
      << out.str();
  EXPECT_NE(out.str().find(std::string("posehash ") + kPinnedPoseHash + "\n"), std::string::npos) << out.str();
}

TEST(Determinism, TwoProcessesPlaceEveryObjectAsThePinnedRunDid) {
  SKIP_IN_WASM("it runs the game binary as a process");
  std::string first = replayPoseHash();
  std::string second = replayPoseHash();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(second, first) << "two runs of the same binary, seed and frame step disagree";
  EXPECT_EQ(first, kPinnedPoseHash) << "the poses changed; if on purpose, pin kPinnedPoseHash = \"" << first << "\"";
}

}  // namespace
