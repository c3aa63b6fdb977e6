#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/saved_keys.h"

// The animals the player can own, per kind, in the order of the selection screens' model lists,
// with how each one moves and attacks. The figures live in assets/animals.json:
//
//   { "version": 1,
//     "dinosaurs": [ ANIMAL, ... ], "gorillas": [ ANIMAL, ... ], "snakes": [ ANIMAL, ... ] }
//   ANIMAL { "name": "Rex", "price": 0, "maxSpeed": 8, "delay": 1.0, "mass": 800,
//            "jumpUp": 5, "jumpAhead": 4, "effect": "FireBreath" }
//
// Every name and value is checked when the file is read; the first fault is one line naming
// the file and the entry.
namespace content {

struct AnimalEntry {
  int index = 0;           // position in the kind's model list
  std::string name;        // shown on the selection screen; also the stand object's name
  int price = 0;           // coins; 0 for the free animal of the kind
  float maxSpeed = 6;      // m/s at full forward amount
  float delay = 0.8f;      // seconds an attack window lasts
  float mass = 500;        // kg of the rigid body
  float jumpUp = 4;        // m/s upward at take-off
  float jumpAhead = 4;     // m/s added along the animal's facing at take-off
  std::string effect;      // template of the attack effect (scenes/AnimalEffects.json)
};

struct AnimalCatalogue {
  std::vector<AnimalEntry> dinosaurs, gorillas, snakes;
  const std::vector<AnimalEntry>& of(keys::Kind kind) const;
};

struct AnimalCatalogueLoad {
  AnimalCatalogue catalogue;
  std::optional<std::string> error;  // "file: entry: problem"
  bool ok() const { return !error; }
};

/// Reads and checks a catalogue file; `name` stands for the file in errors.
AnimalCatalogueLoad parseAnimalCatalogue(std::string_view text, const std::string& name);
AnimalCatalogueLoad loadAnimalCatalogue(const std::string& path);

/// The game's catalogue, read from assets/animals.json on first use. When that file is missing
/// or faulty, each kind offers only its free animal with plain figures, and animalCatalogueError()
/// says why.
const AnimalCatalogue& animalCatalogue();
const std::string& animalCatalogueError();

/// The animals of one kind, index 0 first (free), dearer ones later.
const std::vector<AnimalEntry>& animalsOf(keys::Kind kind);
/// The animal at `index` of the kind, or null outside the list.
const AnimalEntry* animalAt(keys::Kind kind, int index);

}  // namespace content
