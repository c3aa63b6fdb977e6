// The window front end's cost per frame: 5,000 instanced objects at each quality level, the same
// objects with a mesh each (one draw call each), the demo street with its HUD, a level in each
// generated city with its HUD, and the gathering of draw lists alone. Needs a GL context: under a display, or with no display at all
// through SDL's offscreen driver (Mesa's software renderer).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "content/demo_city.h"
#include "content/meshes.h"
#include "platform/graphics/camera.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/device.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/store/store.h"
#include "render/canvas_draw.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

/// One window and context for the whole run.
struct Gl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;

  static Gl& get() {
    static Gl gl = [] {
      Gl g;
      if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        g.error = SDL_GetError();
        return g;
      }
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      g.window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
      g.context = g.window ? SDL_GL_CreateContext(g.window) : nullptr;
      if (!g.context) {
        g.error = SDL_GetError();
        return g;
      }
      SDL_GL_SetSwapInterval(0);
      glewExperimental = GL_TRUE;
      glewInit();
      glGetError();
      return g;
    }();
    return gl;
  }
};

std::unique_ptr<engine::World> emptyWorld() {
  return std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{});
}

/// 5,000 props of ten kinds on a 71 by 71 grid, 1.6 m apart, seen from 50 m up beyond one edge:
/// nearly all of them in view, the nearest within the medium level's shadow reach.
void fillField(engine::World& world, bool meshEach, bool cubes = false) {
  const char* kinds[] = {"city.box",        "city.barrel",     "city.tree.round", "city.tree.pine", "city.fence.wood",
                         "city.pole.street", "city.car.0",     "city.car.1",      "city.busstop",   "city.gascylinder"};
  engine::GameObject& field = world.createObject("Field");
  for (int i = 0; i < 5000; ++i) {
    engine::GameObject& o = world.createObject("Prop", &field);
    o.transform().setLocalPosition({static_cast<float>(i % 71) * 1.6f - 56, 0, static_cast<float>(i / 71) * 1.6f - 56});
    o.transform().setLocalRotation(engine::Quat::angleAxis(static_cast<float>(i * 37 % 360), engine::Vec3::up()));
    static const auto cube = engine::MeshBuilder("cube").box({0, 0.5f, 0}, {1, 1, 1}, engine::rgb(0xd2a868)).share();
    auto mesh = cubes ? cube : content::mesh(kinds[i % 10]);
    if (meshEach) mesh = std::make_shared<const engine::Mesh>(*mesh);  // a copy: a batch of its own
    o.addComponent<engine::MeshRenderer>(mesh);
  }
  engine::GameObject& sun = world.createObject("Sun");
  sun.transform().setLocalRotation(engine::Quat::lookRotation(engine::defaultSunDirection()));
  sun.addComponent<engine::Light>();
  engine::GameObject& cam = world.createObject("Camera");
  cam.transform().setLocalPosition({0, 50, -95});
  cam.transform().lookAt({0, 0, 0});
  auto& camera = cam.addComponent<engine::Camera>();
  camera.farClip = 1000;
}

void report(benchmark::State& state, const render::FrameStats& s) {
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["scene_draws"] = s.sceneDrawCalls;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["ui_draws"] = s.canvasDrawCalls;
  state.counters["instances"] = s.instances;
  state.counters["shadow_instances"] = s.shadowInstances;
  state.counters["culled"] = s.culled;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}

/// Draws `world` every iteration and waits for the GL to finish it, the canvas included.
void drawFrames(benchmark::State& state, engine::World& world, int quality,
                const render::QualitySettings* custom = nullptr) {
  Gl& gl = Gl::get();
  if (!gl.context) {
    state.SkipWithError(("no GL context: " + gl.error).c_str());
    return;
  }
  render::Renderer renderer;
  render::CanvasDrawer canvas;
  std::string error;
  if (!renderer.init(render::GlslDialect::Desktop330, error) || !canvas.init(render::GlslDialect::Desktop330, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.setQualityLevel(quality);
  if (custom) renderer.setQuality(*custom);
  renderer.render(world, kWidth, kHeight);  // uploads every mesh once, outside the timing
  glFinish();
  for (auto _ : state) {
    renderer.render(world, kWidth, kHeight);
    renderer.stats().canvasDrawCalls = canvas.draw(world, kWidth, kHeight, 1.0f / 60);
    renderer.stats().drawCalls += renderer.stats().canvasDrawCalls;
    glFinish();
    SDL_GL_SwapWindow(gl.window);
  }
  report(state, renderer.stats());
  canvas.shutdown();
  renderer.shutdown();
}

void BM_Render5000Instanced(benchmark::State& state) {
  auto world = emptyWorld();
  fillField(*world, false);
  drawFrames(state, *world, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Render5000Instanced)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render5000Cubes(benchmark::State& state) {
  // The simplest mesh (12 triangles) for comparison with the props, 170 triangles on average.
  auto world = emptyWorld();
  fillField(*world, false, true);
  drawFrames(state, *world, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Render5000Cubes)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render5000CubesMediumParts(benchmark::State& state) {
  // Medium with one thing changed: 0 no shadows, 1 a 0.75 scale, 2 both.
  auto world = emptyWorld();
  fillField(*world, false, true);
  render::QualitySettings q = render::qualityFor(1);
  int variant = static_cast<int>(state.range(0));
  if (variant != 1) q.shadows = false;
  if (variant != 0) q.renderScale = 0.75f;
  drawFrames(state, *world, 1, &q);
}
BENCHMARK(BM_Render5000CubesMediumParts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render5000OneMeshEach(benchmark::State& state) {
  auto world = emptyWorld();
  fillField(*world, true);
  drawFrames(state, *world, 1);
}
BENCHMARK(BM_Render5000OneMeshEach)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderDemoStreet(benchmark::State& state) {
  auto world = emptyWorld();
  world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  content::buildDemoStreet(*world);
  content::buildDemoHud(*world);
  world->frame(1.0f / 60);
  drawFrames(state, *world, 1);
}
BENCHMARK(BM_RenderDemoStreet)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A level in one of the generated cities from the follow camera, HUD included, two seconds after
/// the start: 0 the dinosaur's level 4 in the first city, 1 the gorilla's level 2 in the second;
/// at medium and high quality.
void BM_RenderCityLevel(benchmark::State& state) {
  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  const char* script = state.range(0) == 0
                           ? "set ENV1 1\nset dino_Mode 1\nset ChallengeMode 1\nset CurrentLevel 4\nload 4\nwait 1\n"
                             "click Panels/PlayButton\nclick Panels/StatementPanel/Box/Start\naxis Vertical 1\nwait 2\n"
                           : "set ENV2 1\nset gorilla_Mode 1\nset ChallengeMode 1\nset CurrentLevel_Two 2\nload 5\nwait 1\n"
                             "click Panels/PlayButton\nwait 1.5\nclick Panels/StatementPanel/Box/Start\naxis Vertical 1\n"
                             "wait 2\n";
  std::ostringstream out;
  app::ScenarioDriver driver(*world, options.dt, out);
  if (driver.runText(script, "city level") != app::ScenarioResult::Passed) {
    state.SkipWithError(out.str().c_str());
    return;
  }
  if (auto* canvas = world->system<engine::CanvasSystem>()) canvas->setScreenSize(kWidth, kHeight);
  drawFrames(state, *world, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_RenderCityLevel)->ArgNames({"city", "quality"})->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gather5000(benchmark::State& state) {
  auto world = emptyWorld();
  fillField(*world, false);
  engine::Camera* camera = engine::viewingCamera(*world);
  engine::Mat4 viewProj = camera->projection(16.0f / 9) * camera->view();
  render::Frustum view = render::Frustum::fromMatrix(viewProj);
  render::BatchGatherer gatherer;
  render::FrameBatches out;
  for (auto _ : state) {
    gatherer.gather(*world, view, &view, out);
    benchmark::DoNotOptimize(out.instances.data());
  }
  state.counters["batches"] = static_cast<double>(out.view.size());
  state.counters["instances"] = static_cast<double>(out.instances.size());
}
BENCHMARK(BM_Gather5000)->Unit(benchmark::kMicrosecond);

}  // namespace
