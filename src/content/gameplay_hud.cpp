#include <string>

#include "city/GuardAlert.h"
#include "content/city_maps.h"
#include "content/gameplay_parts.h"
#include "content/scene_lookups.h"
#include "content/ui.h"
#include "level/GameDialogs.h"
#include "level/GameHandler.h"
#include "level/GameManager.h"
#include "level/Game_Dailogue.h"
#include "level/PanelKeys.h"
#include "level/StatementHandler.h"
#include "platform/canvas/minimap.h"
#include "platform/core/assets.h"
#include "platform/core/class_info.h"
#include "platform/scene/scene_file.h"

// The level's controllers, its HUD (score, level, stamina, mission counters, minimap, controls)
// and its panels (mission, play, pause, completion, failure, break, loading) come from one scene
// file, in the layout of a landscape phone. What the file cannot hold is added here: the
// minimap's streets, the panels' keys and the overlay that the next button opens.
namespace content {

namespace {

using engine::GameObject;

constexpr const char* kLevelHudFile = "scenes/LevelHud.json";

/// Finds the components that the level's code needs on the file's objects; the first one that
/// is missing names itself in `problem`.
class Parts {
 public:
  Parts(engine::World& world, std::string file) : world_(world), file_(std::move(file)) {}

  template <class T>
  T* get(const std::string& path, const char* className) {
    GameObject* o = world_.find(path, true);
    T* part = o ? o->getComponent<T>() : nullptr;
    if (!part && problem.empty()) problem = file_ + ": the object " + path + " has no " + className;
    return part;
  }
  GameObject& object(const std::string& path) { return *world_.find(path, true); }  // a looked-up path

  std::string problem;

 private:
  engine::World& world_;
  std::string file_;
};

}  // namespace

std::optional<std::string> loadLevelHud(engine::World& world, const std::string& mapFile, LevelHud& hud) {
  const std::string file = engine::assetPath(kLevelHudFile);
  engine::SceneFileLoad load = engine::loadSceneFile(world, file, lookups::levelHud());
  if (!load.ok()) return load.error->line();
  Parts parts(world, file);
  hud.dialogue = parts.get<Game_Dailogue>("GameDialogue", "Game_Dailogue");
  hud.handler = parts.get<GameHandler>("GameHandler", "GameHandler");
  hud.statement = parts.get<StatementHandler>("StatementHandler", "StatementHandler");
  hud.manager = parts.get<GameManager>("GameFlow", "GameManager");
  hud.dialogs = parts.get<GameDialogs>("GameFlow", "GameDialogs");
  auto* minimap = parts.get<engine::MinimapController>("Canvas/MiniMap", "MinimapController");
  auto* pause = parts.get<engine::Button>("Canvas/PauseButton", "Button");
  hud.cameraButton = parts.get<engine::Button>("Canvas/CameraButton", "Button");
  hud.guardAlert = parts.get<GuardAlert>("Canvas", "GuardAlert");
  auto* next = parts.get<engine::Button>("Panels/CompletePanel/Box/Next", "Button");
  struct Key {
    const char* panel;
    const char* button;
    bool escape = false;
    bool space = false;
  };
  // In the order the file draws them: the mission panel covers the play button until its start
  // is pressed, so that one control at a time asks to be pressed.
  const Key keys[] = {{"Panels/PlayButton", "Panels/PlayButton", false, true},
                      {"Panels/StatementPanel", "Panels/StatementPanel/Box/Start", false, true},
                      {"Panels/PausePanel", "Panels/PausePanel/Box/Resume", true},
                      {"Panels/CompletePanel", "Panels/CompletePanel/Box/Next"},
                      {"Panels/FailedPanel", "Panels/FailedPanel/Box/Restart"},
                      {"Panels/Rate", "Panels/Rate/Box/RateNow"},
                      {"Panels/CAdd", "Panels/CAdd/Box/Close"}};
  std::vector<PanelKeys::Panel> panels;
  for (const Key& k : keys) panels.push_back({&parts.object(k.panel), parts.get<engine::Button>(k.button, "Button"), k.escape, k.space});
  if (!parts.problem.empty()) return parts.problem;

  hud.canvas = &parts.object("Canvas");
  hud.controls = &parts.object("Canvas/Controls");
  hud.attacks = &parts.object("Canvas/Controls/Attacks");
  hud.fireButton = &parts.object("Canvas/Controls/Fire");
  // The streets first, so that the player's arrow and the markers lie over them.
  if (auto problem = addCityGround(*minimap, mapFile)) world.log().write("content", "no streets on the minimap: " + *problem);
  minimap->playerIcon =
      &makeIcon(minimap->gameObject(), "Player", kSpriteArrowUp, {1, 1, 1, 1}, kCenter, {0, 0}, {22, 22}).gameObject();
  // The next button opens the loading overlay for either loader.
  next->addListener([overlay = engine::Ref<GameObject>(&parts.object("Panels/Loading"))] {
    if (GameObject* o = overlay.get()) o->setActive(true);
  });
  auto& keysOf = world.createObject("PanelKeys").addComponent<PanelKeys>();
  keysOf.pause = pause;
  keysOf.panels = std::move(panels);
  return std::nullopt;
}

}  // namespace content
