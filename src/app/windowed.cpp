#include "app/windowed.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/scenario.h"
#include "render/window.h"

namespace app {

namespace {

int runScript(render::Window& window, engine::World& world, const Options& options) {
  ScenarioDriver driver(world, options.dt, std::cout);
  driver.afterFrame = [&] {
    window.pumpEvents();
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

  double last = render::Window::clock();
  while (!world.quitRequested()) {
    double start = render::Window::clock();
    if (!window.pumpEvents()) break;
    window.feedInput();
    // Real time; the engine clamps what a long frame gives the game.
    float dt = static_cast<float>(start - last);
    last = start;
    world.frame(dt);
    window.draw(dt);
    window.present();
    window.pace(start);
  }
  if (!options.screenshot.empty()) {
    window.draw(0);
    std::string shot = window.saveBackBuffer(options.screenshot);
    if (!shot.empty()) std::fprintf(stderr, "stomptown: --screenshot: %s\n", shot.c_str());
  }
  return 0;
}

}  // namespace app
