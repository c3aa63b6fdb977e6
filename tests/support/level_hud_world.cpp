/*
 * Builds a world with the first city's gameplay scene and its on-screen controls running, and
 * finds where a control lies on the screen. Save values are written before the scene loads, so
 * that it is built from them.
 */
#include "support/level_hud_world.h"

#include "content/scenes.h"
#include "platform/physics/physics_world.h"
#include "support/test_world.h"

namespace testing_support {

std::unique_ptr<engine::World> levelWithHud(int level, keys::Kind kind) {
  auto empty = [](engine::World&) {};
  // The four empty scenes keep ENV1 at build index 4, the one loaded below.
  auto world = makeWorld({{"Splash", empty},
                          {"MainMenu_ZR", empty},
                          {"Player_Selection_ZR", empty},
                          {"Level_Selection", empty},
                          {"ENV1", [](engine::World& w) { content::buildGameplay(w, 1); }}});
  world->addSystem(std::make_unique<engine::PhysicsWorld>());
  world->addSystem(std::make_unique<engine::CanvasSystem>(*world)).setScreenSize(1280, 720);
  world->store().setInt(keys::kEnv1, 1);
  world->store().setInt(keys::modeFlag(kind), 1);
  // Level 0 or below means no challenge, with the saved level held at 1.
  world->store().setInt(keys::kChallengeMode, level > 0 ? 1 : 0);
  world->store().setInt(keys::currentLevel(kind), level > 0 ? level : 1);
  world->loadScene(4);
  run(*world, 2);
  return world;
}

engine::Rect screenRect(engine::World& world, const std::string& path) {
  engine::GameObject* o = world.find(path, true);
  auto* canvas = world.system<engine::CanvasSystem>();
  // A missing, inactive or not laid out object gives an empty rectangle, not a failure.
  if (!o || !canvas || !o->activeInHierarchy()) return {};
  for (const engine::CanvasElement& e : canvas->layout())
    if (e.object == o) return e.bounds();
  return {};
}

}  // namespace testing_support
