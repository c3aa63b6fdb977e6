#include "app/game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "content/links.h"
#include "content/scenes.h"
#include "menus/ControlsList.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/core/assets.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_system.h"
#include "platform/core/device.h"
#include "platform/graphics/effect.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/store/store.h"
#include "platform/store/store_cached.h"
#include "platform/core/tween.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"

namespace app {

namespace {

// Reports each write on stderr once it is committed and reads back, as "store: committed KEY
// VALUE": a test that kills the game can then tell which writes the game saw land. The writes of
// one batch end in " +" but the last, and go out in a single write(2), so a reader sees all of a
// batch or none of it.
class AcknowledgingStore final : public engine::KeyValueStore {
 public:
  explicit AcknowledgingStore(std::unique_ptr<engine::KeyValueStore> inner) : inner_(std::move(inner)) {}
  int getInt(std::string_view key, int defaultValue) override { return inner_->getInt(key, defaultValue); }
  void setInt(std::string_view key, int value) override {
    inner_->setInt(key, value);
    const engine::IntWrite write{key, value};
    acknowledge({&write, 1});
  }
  void setInts(std::span<const engine::IntWrite> writes) override {
    inner_->setInts(writes);
    acknowledge(writes);
  }
  bool hasKey(std::string_view key) override { return inner_->hasKey(key); }
  std::vector<std::pair<std::string, int>> all() override { return inner_->all(); }

 private:
  void acknowledge(std::span<const engine::IntWrite> writes) {
    for (const auto& [key, value] : writes) {
      int last = value;  // a key written twice in a batch holds its last value
      for (const auto& w : writes)
        if (w.first == key) last = w.second;
      if (inner_->getInt(key, last ^ 1) != last) return;  // not committed: nothing to acknowledge
    }
    std::string lines;
    for (size_t i = 0; i < writes.size(); ++i) {
      lines += "store: committed " + std::string(writes[i].first) + " " + std::to_string(writes[i].second);
      lines += i + 1 < writes.size() ? " +\n" : "\n";
    }
    for (size_t done = 0; done < lines.size();) {
      ssize_t n = ::write(STDERR_FILENO, lines.data() + done, lines.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  std::unique_ptr<engine::KeyValueStore> inner_;
};

// The ad network and the mediation, from the settings file. The shipped file lists no network,
// so a player sees no ads; `--ads` names a file with the local stand-in for tests and demos. A
// file that cannot be read leaves the game without ads, said in one line.
void installAds(engine::World& world, const Options& options) {
  std::string path = options.adSettings.empty() ? engine::assetPath("ads.json") : options.adSettings;
  auto loaded = engine::loadAdSettings(path);
  engine::AdNetwork* network = nullptr;
  if (auto* settings = std::get_if<engine::AdSettings>(&loaded)) {
    if (settings->hasNetwork())
      network = &world.addSystem(std::make_unique<engine::AdNetwork>(world, std::move(*settings)));
    else
      world.log().write("ads", path + ": no ad network; playing with no ads");
  } else {
    std::string line = std::get<std::string>(loaded) + "; playing with no ads";
    world.log().write("ads", line);
    std::fprintf(stderr, "stomptown: ads: %s\n", line.c_str());
  }
  world.addSystem(std::make_unique<engine::AdMediation>(world, network));
  content::installAdHandler(world);
}

/// Analytics go beside a save of ours at `savePath`, and nowhere when the progress is kept in
/// memory (`:memory:`, another program's database, a save that could not be opened).
std::filesystem::path analyticsPath(const std::string& savePath, engine::StoreBacking backing) {
  if (backing == engine::StoreBacking::kMemory) return {};
  return std::filesystem::path(savePath).parent_path() / "analytics.jsonl";
}

}  // namespace

std::unique_ptr<engine::World> makeWorld(const Options& options, std::string& notice) {
  std::string path = options.savePath.empty() ? engine::defaultStorePath() : options.savePath;
  engine::StoreOpenResult opened = engine::openCachedSqliteStore(path);
  notice = opened.message;
  if (opened.inUse) return nullptr;
  const engine::StoreBacking backing = opened.backing;
  // Only writes that reach the file are acknowledged: one kept in memory would survive no kill.
  if (const char* ack = std::getenv("STOMPTOWN_ACK_WRITES");
      ack && std::string_view(ack) == "1" && backing == engine::StoreBacking::kFile)
    opened.store = std::make_unique<AcknowledgingStore>(std::move(opened.store));
  uint64_t seed = options.seedGiven ? options.seed : static_cast<uint64_t>(std::random_device{}());
  auto world = std::make_unique<engine::World>(std::move(opened.store), content::sceneCatalogue(), seed);
  world->log().setEcho(options.verbose);
  // A scene that cannot be built is said in one line, also without --verbose (whose echo of the
  // log already shows it).
  if (!options.verbose)
    content::onSceneProblem(*world, [](const std::string& line) { std::fprintf(stderr, "stomptown: %s\n", line.c_str()); });
  // A script steps a fixed clock, so its loads finish on the frame they would on any machine.
  world->setBackgroundLoading(!options.headless && options.script.empty());
  world->addSystem(std::make_unique<engine::PhysicsWorld>());
  if (!notice.empty()) world->log().write("store", notice);
  world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  world->addSystem(std::make_unique<engine::TweenSystem>());
  // The broad animals (a gorilla, a grown dinosaur: up to eight metres across) plan their ways
  // on a navmesh of their own, which the props they trample (fences, poles, trees, cars: none
  // longer than 4.5 m) do not block and on which they step onto a raised square (1.5 m).
  engine::NavSettings nav;
  nav.wideAgentRadius = 4;
  nav.wideIgnoreSmallerThan = 4.5f;
  nav.wideAgentClimb = 1.6f;
  world->addSystem(std::make_unique<engine::Navigation>(nav));
  world->addSystem(std::make_unique<engine::EffectPools>());
  world->addSystem(std::make_unique<engine::AnalyticsLogger>(world->store(), world->log(), analyticsPath(path, backing),
                                                            keys::kAdsConsent));

  // The device: a fixed date and no network when asked. Headless and scripted runs record links
  // instead of opening them, and headless ones take the network as reachable, so that every
  // machine runs a scenario alike.
  engine::DeviceSettings device;
  if (options.dateYear && options.dateMonth && options.dateDay)
    device.date = engine::LocalDate{*options.dateYear, *options.dateMonth, *options.dateDay};
  device.offline = options.offline;
  device.probeNetwork = !options.headless;
  device.openLinks = !options.headless && options.script.empty();
  device.platform = options.platform == "android" ? engine::DevicePlatform::Android : engine::DevicePlatform::Desktop;
  device.links = content::gameLinks();
  world->addSystem(std::make_unique<engine::Device>(*world, std::move(device)));
  engine::installAudio(*world, options.headless);
  installAds(*world, options);
  ControlsList::applySaved(*world);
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
