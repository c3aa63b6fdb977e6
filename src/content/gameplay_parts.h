#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"

class Game_Dailogue;
class GameHandler;
class GameManager;
class GameDialogs;
class StatementHandler;
class GuardAlert;

namespace engine {
class Button;
}  // namespace engine

// The parts of a gameplay scene that content builds around a city file: the HUD and the panels.
namespace content {

/// The level's controllers and canvases, and what the components need of them.
struct LevelHud {
  Game_Dailogue* dialogue = nullptr;
  GameHandler* handler = nullptr;
  StatementHandler* statement = nullptr;
  GameManager* manager = nullptr;
  GameDialogs* dialogs = nullptr;
  engine::GameObject* canvas = nullptr;    // the HUD, hidden behind the completion panel
  engine::GameObject* controls = nullptr;  // stick, buttons and the animals' attack controls
  engine::GameObject* attacks = nullptr;   // parent of one attack control group per animal
  engine::GameObject* fireButton = nullptr;  // FIRE: shown only for a kind that breathes fire
  engine::Button* cameraButton = nullptr;  // CAM: the level binds it to the follow camera's views
  GuardAlert* guardAlert = nullptr;        // the "guard near" line; the level gives it its defenders
};

/// Loads the level's controllers, HUD and panels from their scene file (scenes/LevelHud.json)
/// into `hud`, with the streets of the city's map file at `mapFile` on the minimap. Returns the
/// one-line problem when the file does not load or lacks a part.
std::optional<std::string> loadLevelHud(engine::World& world, const std::string& mapFile, LevelHud& hud);

}  // namespace content
