// Scene files: any text either loads whole or is refused with one error naming the file (or a
// file it places), and what loaded runs a few frames without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/cli.h"
#include "app/game.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The game's own world, with every facility a scene may need, on the splash screen.
  app::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  options.seedGiven = true;
  std::string notice;
  auto world = app::makeWorld(options, notice);
  app::loadFirstScene(*world, options);
  world->frame(options.dt);
  size_t before = 0;
  world->forEachObject([&](engine::GameObject&) { ++before; });
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SceneFileLoad load = engine::loadSceneText(*world, text, "fuzz.json");
  if (load.error) {
    // A fault inside a file that the text places is told against that file.
    bool places = text.find("\"scene\"") != std::string_view::npos;
    if ((load.error->file != "fuzz.json" && !places) || !load.roots.empty()) std::abort();
    if (load.error->line().find('\n') != std::string::npos) std::abort();
    size_t after = 0;
    world->forEachObject([&](engine::GameObject&) { ++after; });
    if (after != before) std::abort();  // a refused file leaves the world as it was
    return 0;
  }
  for (int i = 0; i < 3; ++i) world->frame(options.dt);
  return 0;
}
