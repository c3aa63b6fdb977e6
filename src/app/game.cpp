#include "app/game.h"

#include "content/scenes.h"
#include "platform/physics_world.h"
#include "platform/store.h"
#include "state/Globalscript.h"

namespace app {

std::unique_ptr<engine::World> makeWorld(const Options& options, std::string& notice) {
  std::string path = options.savePath.empty() ? engine::defaultStorePath() : options.savePath;
  engine::StoreOpenResult opened = engine::openSqliteStore(path);
  notice = opened.message;
  uint64_t seed = options.seedGiven ? options.seed : static_cast<uint64_t>(std::random_device{}());
  auto world = std::make_unique<engine::World>(std::move(opened.store), content::sceneCatalogue(), seed);
  world->log().setEcho(options.verbose);
  world->setBackgroundLoading(!options.headless);
  world->addSystem(std::make_unique<engine::PhysicsWorld>());
  if (!notice.empty()) world->log().write("store", notice);
  return world;
}

bool loadFirstScene(engine::World& world, const Options& options) {
  if (options.scene.empty()) {
    world.loadScene(0);
    return true;
  }
  auto index = world.catalogue().resolve(options.scene);
  if (!index) return false;
  world.loadScene(*index);
  return true;
}

}  // namespace app
