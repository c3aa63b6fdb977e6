#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/scenes.h"
#include "platform/core/world.h"

namespace content {

/// The game's scenes in build order: 0 splash, 1 "MainMenu_ZR", 2 "Player_Selection_ZR",
/// 3 "Level_Selection", 4 and 5 the gameplay scenes of the catalogue's first two cities, 6
/// "Sandbox", then the further cities.
engine::SceneCatalogue sceneCatalogue();

void buildSplash(engine::World& world);
void buildMainMenu(engine::World& world);
void buildPlayerSelection(engine::World& world);
void buildLevelSelection(engine::World& world);
/// Builds a city (the catalogue's city number, 1 first); `prepared` is what prepareGameplay
/// made, or null for the city read here.
void buildGameplay(engine::World& world, int city, std::shared_ptr<void> prepared = nullptr);
/// The city's scene file read and checked a piece at a time, for a load spread over frames; null
/// for a city the catalogue lacks.
std::shared_ptr<engine::ScenePreparation> prepareGameplay(int city);
/// The asset path of a city's baked navmesh, beside its scene file ("" for a city the catalogue
/// lacks).
std::string navmeshFile(int city);
void buildSandbox(engine::World& world);

/// The ad handler, made once a run before the first scene; it survives every scene load.
void installAdHandler(engine::World& world);

/// Records that the scene being built cannot be played as it should (a missing or broken city,
/// Sandbox or shared file): logs the line under "content:", tells the world's listener (the game
/// prints it on standard error) and keeps it for takeSceneProblem. The scene still shows the
/// player why (a city goes back to the main menu with the line).
void reportSceneProblem(engine::World& world, const std::string& line);
/// The first problem reported since the last call, once; empty when there is none.
std::string takeSceneProblem(engine::World& world);
/// Who is told of each problem as it is reported, in this world.
void onSceneProblem(engine::World& world, std::function<void(const std::string&)> listener);

/// A line for the main menu to show the next time it is built (a city that could not be played).
void setMenuNotice(std::string line);
/// The line, once; empty when there is none.
std::string takeMenuNotice();

}  // namespace content
