#include "content/scenes.h"

namespace content {

engine::SceneCatalogue sceneCatalogue() {
  // The build order is fixed: screens load their neighbours by index.
  engine::SceneCatalogue c;
  auto simple = [](void (*build)(engine::World&)) {
    return [build](engine::World& w, std::shared_ptr<void>) { build(w); };
  };
  c.add({"Splash", nullptr, simple(buildSplash)});
  c.add({"MainMenu_ZR", nullptr, simple(buildMainMenu)});
  c.add({"Player_Selection_ZR", nullptr, simple(buildPlayerSelection)});
  c.add({"Level_Selection", nullptr, simple(buildLevelSelection)});
  c.add({"Gameplay_ENV1", nullptr, [](engine::World& w, std::shared_ptr<void>) { buildGameplay(w, 1); }});
  c.add({"Gameplay_ENV2", nullptr, [](engine::World& w, std::shared_ptr<void>) { buildGameplay(w, 2); }});
  c.add({"Sandbox", nullptr, simple(buildSandbox)});
  return c;
}

}  // namespace content
