#include "content/scenes.h"
#include "content/ui.h"
#include "platform/splash.h"

namespace content {

void buildSplash(engine::World& world) {
  engine::GameObject& canvas = makeCanvas(world);
  makeImage(canvas, "Backdrop", {0.16f, 0.55f, 0.33f, 1});
  makeText(canvas, "Title", "STOMPTOWN", 72);
  world.createObject("Splash").addComponent<engine::SplashScreen>();
}

}  // namespace content
