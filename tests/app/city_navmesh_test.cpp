#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/autopilot.h"
#include "app/cli.h"
#include "app/game.h"
#include "content/scenes.h"
#include "platform/navigation/navigation.h"

namespace {

// The committed navmesh files must match the cities as the game builds them, for every kind
// and mode: a stale one would cost every scene build a live bake. After changing a city file,
// `cmake --build <build dir> --target bake_navmesh` bakes them anew.
TEST(CityNavmesh, EachCityLoadsItsBakedNavmeshWhateverIsPlayed) {
  struct Case {
    keys::Kind kind;
    bool challenge;
    int level;
  };
  for (int city : {1, 2})
    for (Case c : {Case{keys::Kind::Gorilla, false, 1}, Case{keys::Kind::Dino, true, 3}, Case{keys::Kind::Snake, true, 10}}) {
      SCOPED_TRACE("city " + std::to_string(city) + ", " + app::demoKindName(c.kind) + " level " + std::to_string(c.level));
      std::string notice;
      auto world = app::makeWorld(app::headlessOptions(), notice);
      app::startDemoLevel(*world, {c.kind, city, c.challenge, c.level});
      world->frame(app::headlessOptions().dt);
      auto* nav = world->system<engine::Navigation>();
      ASSERT_NE(nav, nullptr);
      EXPECT_TRUE(nav->hasNavMesh());
      EXPECT_TRUE(nav->counts().fromBakedFile) << content::navmeshFile(city) << " is stale: run the bake_navmesh target";
    }
}

}  // namespace
