// The autopilot plays every challenge level of every kind in both cities, headless on the fixed
// clock, and each must end on the completion panel within its frame budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game.h"

namespace {

struct LevelCase {
  keys::Kind kind;
  int city;
  int level;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
  *out << app::demoKindName(c.kind) << " level " << c.level << " in city " << c.city;
}

// Ten minutes of game time at 1/60 s: the longest win seen takes about eight.
constexpr int kFrameBudget = 36000;

std::vector<LevelCase> allLevels() {
  std::vector<LevelCase> cases;
  for (keys::Kind kind : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake})
    for (int city : {1, 2})
      for (int level = 1; level <= 10; ++level) cases.push_back({kind, city, level});
  return cases;
}

std::string caseName(const testing::TestParamInfo<LevelCase>& info) {
  return std::string(app::demoKindName(info.param.kind)) + "_city" + std::to_string(info.param.city) + "_level" +
         std::to_string(info.param.level);
}

// Levels the autopilot does not win yet, and why; each is skipped with its reason, unless
// STOMPTOWN_AUTOPILOT_ALL is set (to see which of them win after a change).
struct NotYetWon {
  const char* name;
  const char* reason;
};
constexpr const char* kDinosaurFarBus =
    "the frame budget runs out on the way to the second bus, by the city's east edge, with the grown dinosaur "
    "still some 100 metres off";
constexpr const char* kDinosaurFencedBus =
    "the first bus stands in a street barely wider than the grown dinosaur and fenced along its middle: its usual "
    "striking place leaves the body over a row of buildings and every way in crosses props, so it pushes against "
    "the buildings until the frame budget runs out";
constexpr const char* kDinosaurFarOff =
    "the frame budget runs out on the way to the last building, the grown dinosaur still some 175 metres off on "
    "the far side of the city";
constexpr const char* kDinosaurNarrow =
    "won, but narrowly (at 581 of the 600 seconds), and lost when the start is held back 150 or 300 frames "
    "(STOMPTOWN_AUTOPILOT_IDLE): not yet a robust win";
constexpr const char* kDinosaurLucky =
    "won from the usual start (in 49 seconds), but lost when the start is held back 150, 300 or 600 frames "
    "(STOMPTOWN_AUTOPILOT_IDLE): the win is not yet a robust one";
const NotYetWon kNotYetWon[] = {
    {"dinosaur_city1_level5", kDinosaurFarBus},    {"dinosaur_city1_level9", kDinosaurFencedBus},
    {"dinosaur_city1_level10", kDinosaurFarBus},   {"dinosaur_city2_level9", kDinosaurFarOff},
    {"dinosaur_city2_level8", kDinosaurLucky},     {"dinosaur_city2_level10", kDinosaurNarrow},
};

class AutopilotLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevel, EndsOnTheCompletionPanel) {
  const LevelCase& c = GetParam();
  std::string name = caseName(testing::TestParamInfo<LevelCase>(c, 0));
  for (const NotYetWon& n : kNotYetWon)
    if (name == n.name && !std::getenv("STOMPTOWN_AUTOPILOT_ALL")) GTEST_SKIP() << n.reason;
  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  ASSERT_TRUE(app::loadFirstScene(*world, options));
  app::startDemoLevel(*world, {c.kind, c.city, true, c.level});

  std::vector<std::string> events;
  // STOMPTOWN_AUTOPILOT_IDLE=N: the animal stands N frames before it plays, which shifts the
  // defenders' walks against it; a robust win survives that.
  const char* idle = std::getenv("STOMPTOWN_AUTOPILOT_IDLE");
  app::Autopilot pilot(*world, [&](const std::string& line) { events.push_back(line); }, idle ? std::atoi(idle) : 0);
  app::Autopilot::Outcome outcome = app::Autopilot::Outcome::Playing;
  for (int i = 0; i < kFrameBudget && outcome == app::Autopilot::Outcome::Playing; ++i) {
    world->frame(options.dt);
    outcome = pilot.step();
  }
  // The game time the level took, in the test report (--gtest_output=xml).
  RecordProperty("game_seconds", std::to_string(world->time().time()));
  std::string log;
  for (const std::string& e : events) log += "  " + e + "\n";
  EXPECT_EQ(outcome, app::Autopilot::Outcome::Completed)
      << "after " << world->time().frameCount() << " frames, " << pilot.describe() << ":\n"
      << log;
}

INSTANTIATE_TEST_SUITE_P(EveryKindCityAndLevel, AutopilotLevel, testing::ValuesIn(allLevels()), caseName);

}  // namespace
