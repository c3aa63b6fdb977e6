/*
 * Joins the fixed names from the header into full object paths and gathers them into one list per
 * scene file. The city list goes through the same single-path helpers that are offered to lookups,
 * so a change to a helper changes both together.
 */
#include "content/scene_lookups.h"

namespace content::lookups {

namespace {

// The animal's own path comes first, then one child per part: "Player" gives "Player",
// "Player/Head" and so on to "Player/FireFx", six paths.
std::vector<std::string> withParts(const std::string& animal) {
  std::vector<std::string> paths{animal};
  for (const char* part : kAnimalParts) paths.push_back(animal + "/" + part);
  return paths;
}

}  // namespace

std::string stand(const char* kindPlace) { return std::string("Stands/") + kindPlace; }
std::string spawnPoints(const char* kindPlace) { return std::string("SpawnPoints/") + kindPlace; }
// The index is not checked here; city() lists only 0 to kTargetGroups - 1.
std::string targetGroup(int index) { return "Targets/Group" + std::to_string(index); }

// Three kinds with two paths each, five target groups and two meal groups make 13 paths.
std::vector<std::string> city() {
  std::vector<std::string> paths;
  for (const char* kind : kKindPlaces) {
    paths.push_back(stand(kind));
    paths.push_back(spawnPoints(kind));
  }
  for (int i = 0; i < kTargetGroups; ++i) paths.push_back(targetGroup(i));
  paths.push_back(kHerd);
  paths.push_back(kPedestrians);
  return paths;
}

// Shares its part list with sandbox(), so a part added to kAnimalParts becomes required under both
// roots.
std::vector<std::string> level() { return withParts("Templates/Animal"); }
std::vector<std::string> sandbox() { return withParts("Player"); }

// Paths are spelled in full, so renaming "Panels/PausePanel" means changing its Resume entry too.
std::vector<std::string> levelHud() {
  return {"GameDialogue",
          "GameHandler",
          "StatementHandler",
          "GameFlow",
          "Canvas",
          "Canvas/Controls",
          "Canvas/Controls/Attacks",
          "Canvas/Controls/Fire",
          "Canvas/MiniMap",
          "Canvas/PauseButton",
          "Canvas/CameraButton",
          "Panels",
          "Panels/StatementPanel",
          "Panels/StatementPanel/Box/Start",
          "Panels/PlayButton",
          "Panels/PausePanel",
          "Panels/PausePanel/Box/Resume",
          "Panels/CompletePanel",
          "Panels/CompletePanel/Box/Next",
          "Panels/FailedPanel",
          "Panels/FailedPanel/Box/Restart",
          "Panels/Rate",
          "Panels/Rate/Box/RateNow",
          "Panels/CAdd",
          "Panels/CAdd/Box/Close",
          "Panels/Loading"};
}

}  // namespace content::lookups
