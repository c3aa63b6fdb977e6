#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"

class Game_Dailogue;
class GameHandler;
class GameManager;
class GameDialogs;
class StatementHandler;

// The parts of a gameplay scene that content builds around a city file: the HUD and the panels.
namespace content {

/// The canvases of a level and what the components need of them.
struct LevelHud {
  engine::GameObject* canvas = nullptr;    // the HUD, hidden behind the completion panel
  engine::GameObject* controls = nullptr;  // stick, buttons and the animals' attack controls
  engine::GameObject* attacks = nullptr;   // parent of one attack control group per animal
};

/// Builds the HUD and the panels and wires them into the level's components; the minimap shows
/// the streets of the city's map file at `mapFile`.
LevelHud buildLevelHud(engine::World& world, Game_Dailogue& dialogue, GameHandler& handler, StatementHandler& statement,
                       GameManager& manager, GameDialogs& dialogs, const std::string& mapFile);

}  // namespace content
