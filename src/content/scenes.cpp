/*
 * Assembles the scene list in its fixed order and holds one shared line of text that is set in one
 * scene and taken in another.
 */
#include "content/scenes.h"

#include <utility>

namespace content {

namespace {
// Created on first use and kept for the whole run, so the line outlives the world that set it.
std::string& menuNotice() {
  static std::string line;
  return line;
}
}  // namespace

void setMenuNotice(std::string line) { menuNotice() = std::move(line); }

std::string takeMenuNotice() { return std::exchange(menuNotice(), {}); }

engine::SceneCatalogue sceneCatalogue() {
  // The build order is fixed: screens load their neighbours by index.
  engine::SceneCatalogue c;
  // Adapts a builder that needs just the world, ignoring the second argument.
  auto simple = [](void (*build)(engine::World&)) {
    return [build](engine::World& w, std::shared_ptr<void>) { build(w); };
  };
  c.add({"Splash", nullptr, simple(buildSplash)});
  c.add({"MainMenu_ZR", nullptr, simple(buildMainMenu)});
  c.add({"Player_Selection_ZR", nullptr, simple(buildPlayerSelection)});
  c.add({"Level_Selection", nullptr, simple(buildLevelSelection)});
  c.add({"ENV1", nullptr, [](engine::World& w, std::shared_ptr<void>) { buildGameplay(w, 1); }});
  c.add({"ENV2", nullptr, [](engine::World& w, std::shared_ptr<void>) { buildGameplay(w, 2); }});
  c.add({"Sandbox", nullptr, simple(buildSandbox)});
  return c;
}

}  // namespace content
