#include "app/windowed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/controls_mirror.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/on_screen_controls.h"
#include "platform/core/quality_picker.h"
#include "render/window.h"
#include "state/saved_keys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
  if (!options.screenshot.empty()) {
    // A `shot NAME` line saves the frame as it stands beside the final screenshot.
    const std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
    driver.shot = [&window, &options, folder](const std::string& name) {
      window.draw(options.dt);
      std::string error = window.saveBackBuffer((folder / (name + ".png")).string());
      window.present();
      return error;
    };
  }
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

/// One windowed game, played a frame at a time: the desktop calls step() in a loop, the browser
/// once per animation frame.
class PlayLoop {
 public:
  PlayLoop(engine::World& world, const Options& options) : world_(world), options_(options), window_(world, false) {}

  bool open() {
    std::string error;
    if (!window_.open(error)) {
      std::fprintf(stderr, "stomptown: %s\n", error.c_str());
      code_ = 2;
      return false;
    }
    // A watched game fits its quality to the frames this machine draws.
    world_.addSystem(std::make_unique<engine::QualityPicker>(world_, window_.displayRate(), std::string(keys::kAutoQuality)));
    // A demo: the autopilot plays the level while the player watches, its stick and presses shown
    // on the on-screen controls; the result stays on screen until the player closes its panel or
    // a few seconds pass, and the game exits with it.
    if (options_.demo) {
      startDemoLevel(world_, demoLevelFromKeys(world_.store()));
      pilot_ = std::make_unique<Autopilot>(world_, [](const std::string& line) { std::printf("demo: %s\n", line.c_str()); });
      mirror_ = std::make_unique<pilot::ControlsMirror>(world_);
    }
    budget_ = options_.frames > 0 ? options_.frames : kDemoFrames;
    last_ = render::Window::clock();
    return true;
  }

  /// Plays one frame; false once the game is over (the window closed, the game quit, a demo's
  /// result shown long enough).
  bool step() {
    if (world_.quitRequested()) {
      if (!kQuitEndsProcess) {
        // A page cannot end itself: quitting starts the game again from its first screen.
        world_.clearQuitRequest();
        world_.loadScene(0);
      } else {
        return false;
      }
    }
    double start = render::Window::clock();
    if (!window_.pumpEvents()) return false;
    window_.feedInput();
    // Real time; the engine clamps what a long frame gives the game.
    float dt = static_cast<float>(start - last_);
    last_ = start;
    // A hit-stop holds the picture: the world skips the frames it lasts, and that time is not
    // made up afterwards. Only a watched run holds; scripted and headless runs never do.
    if (float hold = world_.time().takeHitStop(); hold > 0) heldUntil_ = start + hold;
    bool held = start < heldUntil_;
    if (!held) world_.frame(dt);
    double framed = render::Window::clock();
    worstFrameMs = std::max(worstFrameMs, (framed - start) * 1000);
    if (pilot_ && endedAt_ < 0 && !held) {
      Autopilot::Outcome outcome = pilot_->step();
      if (outcome != Autopilot::Outcome::Playing) {
        code_ = outcome == Autopilot::Outcome::Completed ? 0 : 1;
        endedAt_ = start;
        resultPanel_ = world_.find(outcome == Autopilot::Outcome::Completed ? "Panels/CompletePanel" : "Panels/FailedPanel");
        endedOnPanel_ = resultPanel_.get() != nullptr;
      } else if (world_.time().frameCount() >= budget_) {
        std::printf("demo: the mission was not met in %d frames: %s\n", budget_, pilot_->describe().c_str());
        code_ = 3;
        endedAt_ = start;
      }
    }
    if (mirror_ && !held) mirror_->show(dt);
    // While a loaded scene is finished in slices the screen keeps the last frame drawn (the
    // full loading bar) rather than a scene that has not started.
    if (!world_.settling()) {
      window_.draw(dt);
      window_.present();
    }
    worstStepMs = std::max(worstStepMs, (render::Window::clock() - start) * 1000);
    window_.pace(start);
    return !(endedAt_ >= 0 && (start - endedAt_ > kResultShown || resultClosed()));
  }

  /// The demo's result panel was shown and the player has closed it (next, restart, menu).
  bool resultClosed() const {
    if (!endedOnPanel_) return false;
    engine::GameObject* panel = resultPanel_.get();
    return !panel || !panel->activeInHierarchy();
  }

  /// Saves the last frame when a screenshot was asked for; the process exit code.
  int finish() {
    if (!options_.screenshot.empty()) {
      window_.draw(0);
      std::string shot = window_.saveBackBuffer(options_.screenshot);
      if (!shot.empty()) std::fprintf(stderr, "stomptown: --screenshot: %s\n", shot.c_str());
    }
    return code_;
  }

  int code() const { return code_; }

  double worstFrameMs = 0;  // the longest world frame since the page last asked
  double worstStepMs = 0;   // the longest step, drawing included

 private:
#ifdef __EMSCRIPTEN__
  static constexpr bool kQuitEndsProcess = false;
#else
  static constexpr bool kQuitEndsProcess = true;
#endif
  static constexpr double kResultShown = 5;  // seconds a demo's result panel stays at most

  engine::World& world_;
  const Options options_;  // a copy: in the browser the loop outlives main()'s frame
  render::Window window_;
  std::unique_ptr<Autopilot> pilot_;
  std::unique_ptr<pilot::ControlsMirror> mirror_;  // a demo's hands on the controls
  engine::Ref<engine::GameObject> resultPanel_;      // the panel a demo ended on
  bool endedOnPanel_ = false;                        // the demo ended on a result panel
  int budget_ = 0;
  int code_ = 0;
  double endedAt_ = -1;  // clock() when a demo's result came; -1 while it plays
  double last_ = 0;
  double heldUntil_ = 0;  // clock() until which a hit-stop holds the picture
};

#ifdef __EMSCRIPTEN__
// Seconds of a scene load's leftover work per browser frame: with the frame's own work this
// keeps every frame well under 100 ms on a phone.
constexpr double kBrowserLoadSlice = 0.03;

PlayLoop* pageLoop = nullptr;  // the page's one game, for the page's own questions below
engine::World* pageWorld = nullptr;

void browserFrame(void* loop) {
  auto* play = static_cast<PlayLoop*>(loop);
  if (!play->step()) {
    emscripten_cancel_main_loop();
    std::exit(play->finish());
  }
}
#endif

}  // namespace

int runWindowed(engine::World& world, const Options& options) {
  bool scripted = !options.script.empty();
  if (scripted) {
    render::Window window(world, scripted);
    std::string error;
    if (!window.open(error)) {
      std::fprintf(stderr, "stomptown: %s\n", error.c_str());
      return 2;
    }
    return runScript(window, world, options);
  }
#ifdef __EMSCRIPTEN__
  // The browser calls the frame from its own loop and paces it; this function never returns
  // (the world and the loop live for the page).
  // No threads: what a scene load leaves (the navmesh bake) is done a slice a frame.
  world.setLoadSliceBudget(kBrowserLoadSlice);
  auto* loop = new PlayLoop(world, options);
  if (!loop->open()) return loop->code();
  pageLoop = loop;
  pageWorld = &world;
  emscripten_set_main_loop_arg(browserFrame, loop, 0, 1);
  return 0;
#else
  PlayLoop loop(world, options);
  if (!loop.open()) return loop.code();
  while (loop.step()) {
  }
  return loop.finish();
#endif
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// What the page (and its test in a browser) may ask the running game; each answer is a string
// kept until the next question. Reading only: nothing here changes the game.
namespace {
std::string pageAnswer;
}

extern "C" {

/// The loaded scene's name.
EMSCRIPTEN_KEEPALIVE const char* stomptown_scene() {
  pageAnswer = app::pageWorld ? app::pageWorld->activeSceneName() : std::string();
  return pageAnswer.c_str();
}

/// "x y width height" of the shown canvas control at `path`, in drawable pixels from the top left;
/// empty when there is none or it is hidden.
EMSCRIPTEN_KEEPALIVE const char* stomptown_control(const char* path) {
  pageAnswer.clear();
  engine::World* world = app::pageWorld;
  if (!world) return pageAnswer.c_str();
  engine::GameObject* object = world->find(path, true);
  auto* canvas = world->system<engine::CanvasSystem>();
  if (!object || !canvas || !object->activeInHierarchy()) return pageAnswer.c_str();
  for (const engine::CanvasElement& e : canvas->layout()) {
    if (e.object != object) continue;
    engine::Vec2 a = e.toScreen.apply({e.rect.x, e.rect.y});
    engine::Vec2 b = e.toScreen.apply({e.rect.x + e.rect.width, e.rect.y + e.rect.height});
    char line[96];
    std::snprintf(line, sizeof line, "%.1f %.1f %.1f %.1f", std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                  std::abs(b.y - a.y));
    pageAnswer = line;
    break;
  }
  return pageAnswer.c_str();
}

/// The saved value of `key` (0 when never written).
EMSCRIPTEN_KEEPALIVE int stomptown_key(const char* key) { return app::pageWorld ? app::pageWorld->store().getInt(key) : 0; }

/// "pressing stickX stickY": how many pointers hold a control, and the first shown stick's reading.
EMSCRIPTEN_KEEPALIVE const char* stomptown_touches() {
  pageAnswer.clear();
  engine::World* world = app::pageWorld;
  if (!world) return pageAnswer.c_str();
  int pressing = 0;
  if (auto* canvas = world->system<engine::CanvasSystem>())
    for (int id = 0; id <= 10; ++id) pressing += canvas->isPressing(id) ? 1 : 0;
  auto* stick = world->findObjectOfType<engine::Joystick>();
  char line[64];
  std::snprintf(line, sizeof line, "%d %.3f %.3f", pressing, stick ? stick->horizontal() : 0.0f,
                stick ? stick->vertical() : 0.0f);
  pageAnswer = line;
  return pageAnswer.c_str();
}

/// "worstFrame worstStep" in milliseconds since the last question: the longest game frame (where
/// scene loads run) and the longest whole frame with drawing.
EMSCRIPTEN_KEEPALIVE const char* stomptown_worst_frames() {
  pageAnswer.clear();
  if (!app::pageLoop) return pageAnswer.c_str();
  char line[64];
  std::snprintf(line, sizeof line, "%.1f %.1f", app::pageLoop->worstFrameMs, app::pageLoop->worstStepMs);
  app::pageLoop->worstFrameMs = app::pageLoop->worstStepMs = 0;
  pageAnswer = line;
  return pageAnswer.c_str();
}

}  // extern "C"
#endif
