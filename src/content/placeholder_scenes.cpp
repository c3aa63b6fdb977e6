#include "content/scenes.h"
#include "content/ui.h"
#include "state/Load_Scene.h"

// Scenes whose screens are still to come: a title and a loading screen that can move on.
namespace content {

namespace {

void placeholder(engine::World& world, const std::string& title) {
  engine::GameObject& canvas = makeCanvas(world);
  makeText(canvas, "Title", title, 48);
  engine::GameObject& overlay = world.createObject("Loading", &canvas);
  engine::Image& bar = makeImage(overlay, "Bar", {1, 0.8f, 0.1f, 1});
  bar.setFillAmount(0);
  overlay.setActive(false);
  auto& loader = world.createObject("SceneLoader").addComponent<Load_Scene>();
  loader.load = &overlay;
  loader.filling = &bar;
}

}  // namespace

void buildGameplay(engine::World& world, int environment) {
  placeholder(world, environment == 1 ? "CITY ONE" : "CITY TWO");
}

}  // namespace content
