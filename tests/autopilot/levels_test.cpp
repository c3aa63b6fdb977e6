// The autopilot plays every challenge level of every kind in both cities, headless on the fixed
// clock, and each must end on the completion panel within its frame budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/game.h"
#include "content/animal_catalogue.h"
#include "level/ResultsTally.h"
#include "platform/canvas/canvas.h"
#include "state/saved_keys.h"

namespace {

struct LevelCase {
  keys::Kind kind;
  int city;
  int level;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
  *out << app::demoKindName(c.kind) << " level " << c.level << " in city " << c.city;
}

// Ten minutes of game time at 1/60 s: the longest win seen takes under five from the usual start,
// under seven from a start held back (STOMPTOWN_AUTOPILOT_IDLE).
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

std::string textAt(engine::World& world, const std::string& path) {
  engine::GameObject* o = world.find(path, true);
  auto* text = o ? o->getComponent<engine::Text>() : nullptr;
  return text ? text->text : "(no text at " + path + ")";
}

// On a fresh save, the completion panel counts up to the coins the store got, which are the
// figure the HUD's score showed, and its lines add up to them.
void expectPanelTotalAsPaid(engine::World& world, float dt) {
  const std::string hud = textAt(world, "Canvas/ScoreBar/Score");
  const int paid = world.store().getInt(keys::kScore);
  EXPECT_EQ(hud, std::to_string(paid));
  engine::GameObject* panel = world.find("Panels/CompletePanel");
  auto* tally = panel ? panel->getComponent<ResultsTally>() : nullptr;
  ASSERT_NE(tally, nullptr);
  for (int i = 0; i < 600 && !tally->finished(); ++i) world.frame(dt);
  EXPECT_TRUE(tally->finished());
  EXPECT_EQ(textAt(world, "Panels/CompletePanel/Box/Lines/Total/Coins"), "+" + std::to_string(paid));
  int lines = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string line = "Panels/CompletePanel/Box/Lines/Line" + std::to_string(i);
    if (engine::GameObject* o = world.find(line, true); o && o->activeSelf()) lines += std::stoi(textAt(world, line + "/Coins"));
  }
  EXPECT_EQ(lines, paid);
}

class AutopilotLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevel, EndsOnTheCompletionPanel) {
  const LevelCase& c = GetParam();
  // STOMPTOWN_AUTOPILOT_ANIMAL=N plays the kind's animal N (by its place in the selection)
  // instead of the first, to see how the others fare.
  const char* chosen = std::getenv("STOMPTOWN_AUTOPILOT_ANIMAL");
  int animal = chosen ? std::atoi(chosen) : 0;
  if (animal < 0 || animal >= static_cast<int>(content::animalsOf(c.kind).size()))
    GTEST_SKIP() << "the kind has no animal " << animal;
  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  ASSERT_TRUE(app::loadFirstScene(*world, options));
  app::startDemoLevel(*world, {c.kind, c.city, true, c.level, animal});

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
  // The save starts fresh, so the demo opened level 1 as the level grid does: winning it opens
  // level 2, winning a level above it opens nothing.
  if (outcome == app::Autopilot::Outcome::Completed) {
    EXPECT_EQ(world->store().getInt(keys::levelLock(c.kind)), c.level == 1 ? 2 : 1);
    expectPanelTotalAsPaid(*world, options.dt);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindCityAndLevel, AutopilotLevel, testing::ValuesIn(allLevels()), caseName);

}  // namespace
