#include "app/windowed.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "platform/core/quality_picker.h"
#include "render/window.h"
#include "state/saved_keys.h"

namespace app {

namespace {

// A scripted run that saves a screenshot is a test nobody watches: it draws one frame in this
// many (twice a second of game time at the default step), enough to take the renderer through
// every scene and state the scenario passes, and then the frame it saves. Drawing only reads the
// world, so the game steps exactly as when every frame is drawn.
constexpr int kUnwatchedDrawEvery = 30;

int runScript(render::Window& window, engine::World& world, const Options& options) {
  ScenarioDriver driver(world, options.dt, std::cout);
  const int drawEvery = options.screenshot.empty() ? 1 : kUnwatchedDrawEvery;
  int frames = 0;
  driver.afterFrame = [&] {
    window.pumpEvents();
    if (++frames % drawEvery != 0) return;
    window.draw(options.dt);
    window.present();
  };
  ScenarioResult result = driver.runFile(options.script);
  int code = static_cast<int>(result);
  if (result == ScenarioResult::Passed) std::printf("%s: passed\n", options.script.c_str());
  if (!options.screenshot.empty()) {
    // The frame as the script left it, drawn once more into the back buffer and read back.
    window.draw(options.dt);
    std::string error = window.saveBackBuffer(options.screenshot);
    if (!error.empty()) {
      std::fprintf(stderr, "stomptown: --screenshot: %s\n", error.c_str());
      return code == 0 ? 2 : code;
    }
    window.present();
  }
  return code;
}

}  // namespace

int runWindowed(engine::World& world, const Options& options) {
  bool scripted = !options.script.empty();
  render::Window window(world, scripted);
  std::string error;
  if (!window.open(error)) {
    std::fprintf(stderr, "stomptown: %s\n", error.c_str());
    return 2;
  }
  if (scripted) return runScript(window, world, options);
  // A watched game fits its quality to the frames this machine draws.
  world.addSystem(std::make_unique<engine::QualityPicker>(world, window.displayRate(), std::string(keys::kAutoQuality)));

  // A demo: the autopilot plays the level while the player watches; the result stays on screen
  // for a moment before the game exits with it.
  std::unique_ptr<Autopilot> pilot;
  if (options.demo) {
    startDemoLevel(world, demoLevelFromKeys(world.store()));
    pilot = std::make_unique<Autopilot>(world, [](const std::string& line) { std::printf("demo: %s\n", line.c_str()); });
  }
  int budget = options.frames > 0 ? options.frames : kDemoFrames;
  int code = 0;
  double endedAt = -1;
  constexpr double kResultShown = 3;  // seconds the result panel is shown

  double last = render::Window::clock();
  double heldUntil = 0;  // real time until which a hit-stop holds the picture
  while (!world.quitRequested()) {
    double start = render::Window::clock();
    if (!window.pumpEvents()) break;
    window.feedInput();
    // Real time; the engine clamps what a long frame gives the game.
    float dt = static_cast<float>(start - last);
    last = start;
    // A hit-stop holds the picture: the world skips the frames it lasts, and that time is not
    // made up afterwards. Only a watched run holds; scripted and headless runs never do.
    if (float hold = world.time().takeHitStop(); hold > 0) heldUntil = start + hold;
    bool held = start < heldUntil;
    if (!held) world.frame(dt);
    if (pilot && endedAt < 0 && !held) {
      Autopilot::Outcome outcome = pilot->step();
      if (outcome != Autopilot::Outcome::Playing) {
        code = outcome == Autopilot::Outcome::Completed ? 0 : 1;
        endedAt = start;
      } else if (world.time().frameCount() >= budget) {
        std::printf("demo: the mission was not met in %d frames: %s\n", budget, pilot->describe().c_str());
        code = 3;
        endedAt = start;
      }
    }
    window.draw(dt);
    window.present();
    window.pace(start);
    if (endedAt >= 0 && start - endedAt > kResultShown) break;
  }
  if (!options.screenshot.empty()) {
    window.draw(0);
    std::string shot = window.saveBackBuffer(options.screenshot);
    if (!shot.empty()) std::fprintf(stderr, "stomptown: --screenshot: %s\n", shot.c_str());
  }
  return code;
}

}  // namespace app
