/*
 * Plays a world without a window and turns the outcome into the process exit code. A scenario, the
 * autopilot's demo and the unattended session all advance the world by the fixed step of the
 * options. Scene problems are checked after the loads and after each frame of the demo and the
 * session, before anything else looks at the world.
 */
#include "app/runner.h"

#include <cstdio>
#include <iostream>

#include "app/autopilot/autopilot.h"
#include "app/scenario.h"
#include "content/scenes.h"

namespace app {

int runHeadless(engine::World& world, const Options& options) {
  // The first scene could not be built: it was said on standard error as it was reported.
  if (!content::takeSceneProblem(world).empty()) return kUnplayableScene;
  // A script wins over --demo when both are given.
  if (!options.script.empty()) {
    ScenarioDriver driver(world, options.dt, std::cout);
    ScenarioResult result = driver.runFile(options.script);
    if (result == ScenarioResult::Passed) std::printf("%s: passed\n", options.script.c_str());
    // The enum's numbers are the exit code, so renumbering ScenarioResult changes what a calling
    // shell sees.
    return static_cast<int>(result);
  }
  if (options.demo) return runDemo(world, options);
  return runSession(world, options);
}

int runDemo(engine::World& world, const Options& options) {
  DemoLevel level = demoLevelFromKeys(world.store());
  startDemoLevel(world, level);
  if (!content::takeSceneProblem(world).empty()) return kUnplayableScene;
  std::printf("demo: %s level %d in city %d\n", demoKindName(level.kind), level.level, level.city);
  // Flushed line by line, so that a reader on a pipe follows the demo while it runs.
  std::fflush(stdout);
  Autopilot pilot(world, [](const std::string& line) {
    std::printf("demo: %s\n", line.c_str());
    std::fflush(stdout);
  });
  int budget = options.frames > 0 ? options.frames : kDemoFrames;
  for (int i = 0; i < budget && !world.quitRequested(); ++i) {
    world.frame(options.dt);
    if (!content::takeSceneProblem(world).empty()) return kUnplayableScene;  // the next level's city
    // The pilot steps after the frame, so it judges the state that frame left and its input counts
    // from the next one.
    Autopilot::Outcome outcome = pilot.step();
    if (outcome == Autopilot::Outcome::Playing) continue;
    std::printf("demo: %d frames, %.1f s of game time\n", world.time().frameCount(), world.time().time());
    return outcome == Autopilot::Outcome::Completed ? 0 : 1;
  }
  std::printf("demo: the mission was not met in %d frames (%.1f s of game time): %s\n", budget, world.time().time(),
              pilot.describe().c_str());
  return 3;
}

int runSession(engine::World& world, const Options& options) {
  // From start-up to the main menu, then a few seconds there.
  constexpr double kMaxSeconds = 30;
  double menuSince = -1;
  while (world.time().unscaledTime() < kMaxSeconds && !world.quitRequested()) {
    world.frame(options.dt);
    if (!content::takeSceneProblem(world).empty()) return kUnplayableScene;
    // Noted once, on the first frame in the menu: reached at 12 s, the session ends just after 15
    // s. The negative start value means not reached yet.
    if (menuSince < 0 && world.activeSceneName() == "MainMenu_ZR") menuSince = world.time().unscaledTime();
    if (menuSince >= 0 && world.time().unscaledTime() - menuSince > 3) break;
  }
  std::printf("stomptown: headless session of %.1f s, %d frames\n", world.time().unscaledTime(),
              world.time().frameCount());
  // rfind with position 0 tests for a prefix, so a line that merely mentions a store is left out.
  for (const auto& line : world.log().lines())
    if (line.rfind("scenes:", 0) == 0 || line.rfind("store:", 0) == 0) std::printf("  %s\n", line.c_str());
  std::printf("stomptown: ended in scene %d '%s'\n", world.activeSceneIndex(), world.activeSceneName().c_str());
  return 0;
}

}  // namespace app
