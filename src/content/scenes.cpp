#include "content/scenes.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/run_state.h"
#include "state/catalogue.h"

namespace content {

namespace {
// The line waits in the run state: it belongs to the run that could not play its city.
struct MenuNotice {
  std::string line;
};

std::string& menuNotice() { return engine::RunState::current().get<MenuNotice>().line; }

/// The world's record of scenes that could not be built; it lasts across scene loads.
class SceneProblems final : public engine::System {
 public:
  std::string first;  // not taken yet
  std::function<void(const std::string&)> listener;
};

SceneProblems& sceneProblems(engine::World& world) {
  if (auto* p = world.system<SceneProblems>()) return *p;
  return world.addSystem(std::make_unique<SceneProblems>());
}
}  // namespace

void reportSceneProblem(engine::World& world, const std::string& line) {
  // The line may quote a file: nothing in it reaches a terminal raw.
  std::string shown = engine::printable(line);
  world.log().write("content", shown);
  SceneProblems& problems = sceneProblems(world);
  if (problems.first.empty()) problems.first = shown;
  if (problems.listener) problems.listener(shown);
}

std::string takeSceneProblem(engine::World& world) {
  auto* problems = world.system<SceneProblems>();
  return problems ? std::exchange(problems->first, {}) : std::string();
}

void onSceneProblem(engine::World& world, std::function<void(const std::string&)> listener) {
  sceneProblems(world).listener = std::move(listener);
}

void setMenuNotice(std::string line) { menuNotice() = std::move(line); }

std::string takeMenuNotice() { return std::exchange(menuNotice(), {}); }

engine::SceneCatalogue sceneCatalogue() {
  // The build order is fixed: screens load their neighbours by index.
  engine::SceneCatalogue c;
  auto simple = [](void (*build)(engine::World&)) {
    return [build](engine::World& w, std::shared_ptr<void>) { build(w); };
  };
  c.add({"Splash", nullptr, simple(buildSplash)});
  c.add({"MainMenu_ZR", nullptr, simple(buildMainMenu)});
  c.add({"Player_Selection_ZR", nullptr, simple(buildPlayerSelection)});
  c.add({"Level_Selection", nullptr, simple(buildLevelSelection)});
  // The cities at their indices from the catalogue (4, 5, then 7 onwards), the Sandbox at 6.
  for (int index = 4;; ++index) {
    if (index == 6) {
      c.add({"Sandbox", nullptr, simple(buildSandbox)});
      continue;
    }
    const catalogue::City* city = catalogue::game().cityAtScene(index);
    if (!city) break;
    int number = city->number;
    c.add({city->name, nullptr,
           [number](engine::World& w, std::shared_ptr<void> prepared) { buildGameplay(w, number, std::move(prepared)); },
           [number] { return prepareGameplay(number); }});
  }
  return c;
}

}  // namespace content
