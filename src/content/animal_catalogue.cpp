/*
 * Joins the game's catalogue to the code that must honour it, checking its attack operations
 * against the registered controller and its model numbers against the procedural models. The
 * lookups simply forward to the catalogue.
 */
#include "content/animal_catalogue.h"

#include "content/meshes.h"
#include "platform/core/assets.h"
#include "platform/core/class_info.h"
#include "platform/core/log.h"

namespace content {

namespace {
/// The procedural models of each kind, in the order of keys::Kind.
constexpr int kModels[] = {kDinosaurCount, kGorillaCount, kSnakeCount};
}  // namespace

// Stops at the first problem found; within a kind, attacks are checked before animals. If
// DinoController is not registered, the attack check is skipped.
std::optional<std::string> checkModels(const catalogue::Catalogue& c, const std::string& name) {
  const engine::ClassInfo* controller = engine::ClassRegistry::get().byName("DinoController");
  for (const catalogue::Kind& kind : c.kinds) {
    for (size_t i = 0; i < kind.attacks.size(); ++i)
      if (controller && !controller->operation(kind.attacks[i].operation))
        return name + ": /kinds/" + kind.key + "/attacks/" + std::to_string(i) +
               "/operation: DinoController has no operation " + engine::printable(kind.attacks[i].operation);
    // The enum value is the index, so a new kind needs its entry in kModels at the matching
    // position.
    int models = kModels[static_cast<size_t>(kind.kind)];
    // Model numbers start at 0: with 3 models, 2 passes and 3 is reported as outside "0 to 2".
    for (const AnimalEntry& animal : kind.animals)
      if (animal.model >= models)
        return name + ": /kinds/" + kind.key + "/animals/" + std::to_string(animal.index) + "/model: the kind has " +
               std::to_string(models) + " models (0 to " + std::to_string(models - 1) + ")";
  }
  return std::nullopt;
}

std::string animalCatalogueError() {
  // A load error is returned before the models are checked.
  if (!catalogue::gameError().empty()) return catalogue::gameError();
  return checkModels(catalogue::game(), engine::assetPath(catalogue::kFile)).value_or("");
}

const std::vector<AnimalEntry>& animalsOf(keys::Kind kind) { return catalogue::animalsOf(kind); }

const AnimalEntry* animalAt(keys::Kind kind, int index) { return catalogue::animalAt(kind, index); }

}  // namespace content
