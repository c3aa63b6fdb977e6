#include "content/scenes.h"
#include "content/ui.h"
#include "state/Load_Scene.h"

// The gameplay scenes until the cities are built: the animal's yard of the Sandbox, so a level
// started from the grid can be played, and a way back to the main menu.
namespace content {

void buildGameplay(engine::World& world, int environment) {
  buildSandbox(world);
  engine::GameObject* canvas = world.find("Canvas", true);
  if (!canvas) return;
  if (engine::GameObject* title = canvas->find("Title"))
    if (auto* text = title->getComponent<engine::Text>())
      text->text = environment == 1 ? "CITY ONE  (ITS STREETS ARE STILL BEING BUILT)"
                                    : "CITY TWO  (ITS STREETS ARE STILL BEING BUILT)";

  engine::GameObject& overlay = makePanel(*canvas, "Loading");
  engine::Image& bar = makeBar(overlay, "Bar", {1, 0.8f, 0.1f, 1});
  place(bar, kCenter, {0, -200}, {600, 24});
  overlay.setActive(false);
  auto& loader = world.createObject("SceneLoader").addComponent<Load_Scene>();
  loader.load = &overlay;
  loader.filling = &bar;
  engine::Button& menu = makeButton(*canvas, "MenuButton", "MENU", loader, "load_screen", engine::Value{1});
  place(menu, kTopLeft, {20, -16}, {160, 64});
}

}  // namespace content
