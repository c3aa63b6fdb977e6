/*
 * Times the canvas and tween work of a frame. The canvas benchmarks build a HUD in a fresh world
 * before the timed loop, then repeat one layout or one hit test on it without running world
 * frames. The tween benchmark has no HUD: it steps whole world frames with a tween system added.
 */
#include <benchmark/benchmark.h>

#include "content/ui.h"
#include "platform/canvas/canvas_system.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"

namespace {

std::unique_ptr<engine::World> makeWorld() {
  return std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), engine::SceneCatalogue{}, 1);
}

// A HUD and a few panels: `panels` panels of ten buttons (each an image and a label), one shown.
void buildHud(engine::World& world, int panels) {
  engine::GameObject& canvas = content::makeCanvas(world);
  for (int p = 0; p < panels; ++p) {
    engine::GameObject& panel = content::makePanel(canvas, "Panel" + std::to_string(p));
    for (int b = 0; b < 10; ++b) {
      engine::Button& button = content::makeButton(panel, "Button" + std::to_string(b), "LABEL");
      // Rows step down by 60 from y = 300 to -240 at b = 9, leaving a gap of 10 between buttons 50
      // high.
      content::place(button, content::kCenter, {0, 300.0f - 60 * b}, {300, 50});
    }
    // Only panel 0 stays active, so a larger count adds hidden objects, not visible ones.
    panel.setActive(p == 0);
  }
  content::makeJoystick(canvas, "Stick");
  content::makeInputButton(canvas, "Jump", "Jump", "JUMP");
}

void BM_LayoutCanvas(benchmark::State& state) {
  auto world = makeWorld();
  buildHud(*world, static_cast<int>(state.range(0)));
  engine::CanvasSystem canvas(*world);
  canvas.setScreenSize(1920, 1080);
  size_t elements = 0;
  for (auto _ : state) elements = canvas.layout().size();
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_LayoutCanvas)->Arg(1)->Arg(8);

void BM_HitTest(benchmark::State& state) {
  auto world = makeWorld();
  buildHud(*world, 8);
  engine::CanvasSystem canvas(*world);
  for (auto _ : state) benchmark::DoNotOptimize(canvas.targetAt({640, 600}));
}
BENCHMARK(BM_HitTest);

void BM_TweenFrame(benchmark::State& state) {
  auto world = makeWorld();
  auto& tweens = world->addSystem(std::make_unique<engine::TweenSystem>());
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(&world->createObject("T" + std::to_string(i)));
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0)
      for (auto* o : objects) tweens.moveLocalY(*o, frame % 120 ? 0.0f : 155.0f, 0.5f, engine::Ease::OutElastic);
    world->frame(1.0f / 60);
  }
}
// With 0 objects no tween ever starts, which gives the bare frame cost to set against 50.
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(50);

}  // namespace
