#pragma once

#include <string>
#include <vector>

// The objects the game finds by path in its scene files. Each file is loaded with its list, so a
// renamed or missing object is an error naming the path and the file when it loads, never a
// silent miss in play. Code that looks one of them up builds the path here.
namespace content::lookups {

/// The kinds' places in a city, by these names under "Stands/" and "SpawnPoints/".
inline constexpr const char* kKindPlaces[] = {"Dino", "Gorilla", "Snake"};
/// How many target groups ("Targets/Group0" ...) a city has, one a mission.
inline constexpr int kTargetGroups = 5;
/// The groups of what can be eaten in a city, one meal notice per name found under them.
inline constexpr const char* kHerd = "Herd";
inline constexpr const char* kPedestrians = "Pedestrians";
/// The parts that dressing an animal finds on its frame.
inline constexpr const char* kAnimalParts[] = {"Head", "Tail", "Mouth", "Fists", "FireFx"};

/// Where the animals of a kind wait out of play: "Stands/Dino".
std::string stand(const char* kindPlace);
/// The parent of a kind's spawn points, one a level: "SpawnPoints/Dino".
std::string spawnPoints(const char* kindPlace);
/// The targets of one mission: "Targets/Group0".
std::string targetGroup(int index);

/// What a city file (cities/ENV1.json, ...) must hold.
std::vector<std::string> city();
/// What the level file (cities/Level.json) must hold: the animal's frame and its parts.
std::vector<std::string> level();
/// What the Sandbox file (scenes/Sandbox.json) must hold: the player and its parts.
std::vector<std::string> sandbox();
/// What the level's HUD file (scenes/LevelHud.json) must hold: the controllers, the canvases,
/// the panels and the controls that code wires or players press.
std::vector<std::string> levelHud();

}  // namespace content::lookups
