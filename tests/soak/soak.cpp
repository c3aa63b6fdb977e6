// Soak: the headless game played with seeded random input for a span of game time. It taps
// whatever controls the screens show, holds the movement buttons and axes, drags across the
// screen and presses keys, so it wanders through the menus into every kind, city and level the
// buttons lead to and back, and restarts the game when it quits. It fails on a crash (and, in the
// sanitizer build, on any finding) and when memory does not stay flat: the heap in use is sampled
// each time the main menu shows, and the last sample may exceed the highest of the first half
// (by then the caches of meshes and sprites are filled) by at most kGrowthAllowed bytes plus
// kGrowthShare of it.
//
//   stomptown_soak [--seconds GAME_SECONDS] [--seed N] [--save PATH] [--ads FILE] [--verbose]
//
// --ads names the ad settings (the stand-in's sample ads, so that their panels are played too).
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "app/game.h"
#include "platform/canvas/canvas_system.h"
#include "state/saved_keys.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STOMPTOWN_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STOMPTOWN_SOAK_ASAN 1
#endif
#ifdef STOMPTOWN_SOAK_ASAN
// The sanitizer runtime's count of the bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr double kGrowthAllowed = 1 << 20;      // bytes
constexpr double kGrowthShare = 0.05;           // of the first half's highest sample
constexpr double kStuckSeconds = 90;            // game time in one scene before a key or a restart
constexpr std::string_view kMenuScene = "MainMenu_ZR";
constexpr int kPointer = 7;                     // the soak's own pointer id

// The heap in use, as the allocator counts it (the sanitizer's allocator in that build).
double heapInUse() {
#ifdef STOMPTOWN_SOAK_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

double residentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0;
}

struct Settings {
  double seconds = 120;
  uint64_t seed = 1;
  std::string save;
  std::string ads;  // ad settings; empty: the shipped ones
  bool verbose = false;
};

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto next = [&]() -> std::string_view { return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view(); };
    if (a == "--seconds") {
      std::string v(next());
      char* end = nullptr;
      s.seconds = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !(s.seconds > 0)) return false;
    } else if (a == "--seed") {
      std::string_view v = next();
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s.seed);
      if (v.empty() || ec != std::errc{} || end != v.data() + v.size()) return false;
    } else if (a == "--save") {
      s.save = std::string(next());
      if (s.save.empty()) return false;
    } else if (a == "--ads") {
      s.ads = std::string(next());
      if (s.ads.empty()) return false;
    } else if (a == "--verbose") {
      s.verbose = true;
    } else {
      return false;
    }
  }
  return true;
}

// Coins and every level open, so that random taps can reach all of them; the menus still do
// the rest.
void openEverything(engine::KeyValueStore& store) {
  if (store.hasKey("soak.opened")) return;
  store.setInt(keys::kScore, 1'000'000);
  for (keys::Kind kind : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake})
    store.setInt(keys::levelLock(kind), 10);
  store.setInt(keys::kPrivacyPolicy, 1);
  store.setInt("soak.opened", 1);
}

class Player {
 public:
  Player(uint64_t seed) : random_(seed) {}

  // One frame's worth of input.
  void act(engine::World& world) {
    std::uniform_real_distribution<float> unit(0, 1);
    float roll = unit(random_);
    engine::Input& input = world.input();
    if (roll < 0.06f) {
      tapControl(world);
    } else if (roll < 0.09f) {
      static const char* kButtons[] = {"Fire", "Jump", "Sprint", "Up", "Down"};
      input.setButton(kButtons[pick(5)], unit(random_) < 0.5f);
    } else if (roll < 0.13f) {
      input.setAxis(pick(2) ? "Horizontal" : "Vertical", unit(random_) * 2 - 1);
    } else if (roll < 0.135f) {
      static const char* kKeys[] = {"Escape", "Right", "Left", "Up", "Down", "Space", "Return", "W", "A", "S", "D"};
      input.tapKey(kKeys[pick(11)]);
    } else if (roll < 0.145f) {
      drag(world);
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Presses and releases at the centre of a control that takes pointer hits: half the time the
  // one tapped least so far, so that the screens deep in the menus are reached too.
  void tapControl(engine::World& world) {
    auto* canvas = world.system<engine::CanvasSystem>();
    if (!canvas) return;
    struct Target {
      engine::Vec2 at;
      std::string path;
    };
    std::vector<Target> targets;
    engine::Vec2 screen = canvas->screenSize();
    for (const engine::CanvasElement& e : canvas->layout()) {
      engine::Vec2 c = e.toScreen.apply(e.rect.center());
      if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
      if (canvas->targetAt(c) == e.object) targets.push_back({c, world.activeSceneName() + ":" + e.object->path()});
    }
    if (targets.empty()) return;
    size_t chosen = static_cast<size_t>(pick(static_cast<int>(targets.size())));
    if (pick(2))
      for (size_t i = 0; i < targets.size(); ++i)
        if (taps_[targets[i].path] < taps_[targets[chosen].path]) chosen = i;
    ++taps_[targets[chosen].path];
    canvas->pointerDown(targets[chosen].at, kPointer);
    canvas->pointerUp(targets[chosen].at, kPointer);
  }

  // A press, a move and a release anywhere: the on-screen joystick, sliders, misses.
  void drag(engine::World& world) {
    auto* canvas = world.system<engine::CanvasSystem>();
    if (!canvas) return;
    std::uniform_real_distribution<float> unit(0, 1);
    engine::Vec2 s = canvas->screenSize();
    engine::Vec2 from{unit(random_) * s.x, unit(random_) * s.y}, to{unit(random_) * s.x, unit(random_) * s.y};
    canvas->pointerDown(from, kPointer);
    canvas->pointerMove(to, kPointer);
    canvas->pointerUp(to, kPointer);
  }

  std::mt19937_64 random_;
  std::map<std::string, int> taps_;  // by scene and control path
};

std::string levelName(engine::KeyValueStore& store) {
  std::string kind = store.getInt(keys::kDinoMode)      ? "dino"
                     : store.getInt(keys::kGorillaMode) ? "gorilla"
                     : store.getInt(keys::kSnakeMode)   ? "snake"
                                                        : "?";
  std::string city = store.getInt(keys::kEnv2) ? "city2" : "city1";
  int level = 0;
  for (keys::Kind k : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake})
    if (store.getInt(keys::modeFlag(k))) level = store.getInt(keys::currentLevel(k));
  return kind + "/" + city + "/" + std::to_string(level);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fprintf(stderr, "stomptown_soak: usage: stomptown_soak [--seconds GAME_SECONDS] [--seed N] [--save PATH] [--ads FILE] [--verbose]\n");
    return 2;
  }
  std::filesystem::path ownDir;
  if (settings.save.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stomptown-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("stomptown_soak: temporary folder");
      return 2;
    }
    ownDir = pattern;
    settings.save = (ownDir / "progress.db").string();
  }

  app::Options options = app::headlessOptions(settings.save, settings.seed);
  options.dateYear = 2026;
  options.dateMonth = 3;
  options.dateDay = 10;
  options.adSettings = settings.ads;
  Player player(settings.seed);

  double played = 0;  // game seconds over every start of the game
  int starts = 0;
  std::vector<double> menuHeap;
  std::map<std::string, int> scenes;
  std::set<std::string> levels;
  while (played < settings.seconds) {
    std::string notice;
    auto world = app::makeWorld(options, notice);
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    openEverything(world->store());
    app::loadFirstScene(*world, options);
    ++starts;
    std::string scene;
    double sceneSince = 0, menuSampleAt = -1;
    bool keyTried = false;
    while (played < settings.seconds && !world->quitRequested()) {
      player.act(*world);
      world->frame(options.dt);
      played += options.dt;
      double now = world->time().unscaledTime();
      if (world->activeSceneName() != scene) {
        scene = world->activeSceneName();
        ++scenes[scene];
        sceneSince = now;
        keyTried = false;
        if (scene == kMenuScene) menuSampleAt = now + 1;  // once its panels have settled
        if (world->activeSceneIndex() >= 4) levels.insert(levelName(world->store()));
        if (settings.verbose) std::fprintf(stderr, "soak: %.1f s: %s\n", played, scene.c_str());
      }
      if (menuSampleAt >= 0 && now >= menuSampleAt) {
        menuSampleAt = -1;
        menuHeap.push_back(heapInUse());
      }
      // A screen the taps have not left for long: Escape once, then start the game over.
      if (now - sceneSince > kStuckSeconds && !keyTried) {
        world->input().tapKey("Escape");
        keyTried = true;
      } else if (now - sceneSince > 2 * kStuckSeconds) {
        break;
      }
    }
  }
  if (!ownDir.empty()) std::filesystem::remove_all(ownDir);

  std::printf("soak: %.0f s of game time, seed %llu, %d start%s\n", played,
              static_cast<unsigned long long>(settings.seed), starts, starts == 1 ? "" : "s");
  std::printf("soak: scenes:");
  for (const auto& [name, visits] : scenes) std::printf(" %s x%d", name.c_str(), visits);
  std::printf("\nsoak: levels played (kind/city/level): %zu:", levels.size());
  for (const auto& l : levels) std::printf(" %s", l.c_str());
  std::printf("\nsoak: resident %.1f MB at the end\n", residentBytes() / 1e6);
  if (menuHeap.size() < 2) {
    std::printf("soak: the main menu showed %zu time(s): too few to judge memory\n", menuHeap.size());
    return 0;
  }
  double first = menuHeap.front(), last = menuHeap.back(), firstHalf = 0, peak = 0;
  for (size_t i = 0; i < menuHeap.size(); ++i) {
    if (i < menuHeap.size() / 2) firstHalf = std::max(firstHalf, menuHeap[i]);
    peak = std::max(peak, menuHeap[i]);
  }
  std::printf("soak: heap in use at the main menu over %zu visits: first %.2f MB, highest of the first half "
              "%.2f MB, last %.2f MB, highest %.2f MB\n",
              menuHeap.size(), first / 1e6, firstHalf / 1e6, last / 1e6, peak / 1e6);
  if (last > firstHalf + kGrowthAllowed + kGrowthShare * firstHalf) {
    std::fprintf(stderr, "soak: memory grew by %.2f MB at the main menu over the second half of the run\n",
                 (last - firstHalf) / 1e6);
    return 1;
  }
  return 0;
}
