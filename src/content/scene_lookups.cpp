#include "content/scene_lookups.h"

namespace content::lookups {

namespace {

std::vector<std::string> withParts(const std::string& animal) {
  std::vector<std::string> paths{animal};
  for (const char* part : kAnimalParts) paths.push_back(animal + "/" + part);
  return paths;
}

}  // namespace

std::string stand(const char* kindPlace) { return std::string("Stands/") + kindPlace; }
std::string spawnPoints(const char* kindPlace) { return std::string("SpawnPoints/") + kindPlace; }
std::string targetGroup(int index) { return "Targets/Group" + std::to_string(index); }

std::vector<std::string> city() {
  std::vector<std::string> paths;
  for (const char* kind : kKindPlaces) {
    paths.push_back(stand(kind));
    paths.push_back(spawnPoints(kind));
  }
  for (int i = 0; i < kTargetGroups; ++i) paths.push_back(targetGroup(i));
  return paths;
}

std::vector<std::string> level() { return withParts("Templates/Animal"); }
std::vector<std::string> sandbox() { return withParts("Player"); }

}  // namespace content::lookups
