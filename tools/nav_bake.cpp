// Bakes each city's navmesh into the file beside its scene file (assets/cities/ENV1.nav and
// ENV2.nav), as the game builds the city, so that a scene build loads the tiles instead of
// rasterizing them. Run after changing a city file or the navmesh settings:
//
//   cmake --build build/release --target bake_navmesh

#include <cstdio>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/cli.h"
#include "app/game.h"
#include "content/scenes.h"
#include "platform/core/assets.h"
#include "platform/navigation/navigation.h"

int main() {
  int failures = 0;
  for (int city = 1; city <= 2; ++city) {
    app::Options options = app::headlessOptions();
    std::string notice;
    auto world = app::makeWorld(options, notice);
    auto* nav = world->system<engine::Navigation>();
    if (!nav) {
      std::fprintf(stderr, "nav_bake: the game has no navigation\n");
      return 1;
    }
    nav->setRewriteStale(true);
    app::startDemoLevel(*world, {keys::Kind::Gorilla, city, false, 1});
    world->frame(options.dt);
    const std::string path = engine::assetPath(content::navmeshFile(city));
    if (!nav->counts().fromBakedFile && !world->log().contains(path + ": written")) {
      std::fprintf(stderr, "nav_bake: %s was not written\n", path.c_str());
      ++failures;
    } else {
      std::printf("nav_bake: %s %s\n", path.c_str(), nav->counts().fromBakedFile ? "is up to date" : "written");
    }
  }
  return failures ? 1 : 0;
}
