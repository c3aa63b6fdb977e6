#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/catalogue.h"

// The animals the player can own, per kind, in the order of the selection screens' model lists,
// as the game's catalogue (state/catalogue.h) lists them; here they meet the procedural models.
namespace content {

using AnimalEntry = catalogue::Animal;

/// Every animal of `c` wears a model the kind has and every attack calls an operation of the
/// animal's controller; else one line naming the file and the entry.
std::optional<std::string> checkModels(const catalogue::Catalogue& c, const std::string& name);

/// Why the game's catalogue cannot be played (its file's fault, or an animal without a model);
/// empty when it can.
std::string animalCatalogueError();

/// The animals of one kind, index 0 first (free), dearer ones later.
const std::vector<AnimalEntry>& animalsOf(keys::Kind kind);
/// The animal at `index` of the kind, or null outside the list.
const AnimalEntry* animalAt(keys::Kind kind, int index);

}  // namespace content
