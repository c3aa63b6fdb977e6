#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/saved_keys.h"

namespace engine {
class KeyValueStore;
}

// What the game knows of its animal kinds and its cities, read from one file, assets/catalogue.json:
//
//   { "version": 1,
//     "kinds": { "dinosaur": KIND, "gorilla": KIND, "snake": KIND },
//     "cities": [ CITY, ... ] }
//   KIND { "label": "DINOSAUR", "successEvent": "SuccessDino", "failEvent": "FailDino", "slots": 12, "scales": [3, 3.5, 4, 5],
//          "attacks": [ {"object": "Attack", "label": "ATTACK", "operation": "AttackSimple", "key": "Attack1"}, ... ],
//          "animals": [ ANIMAL, ... ] }
//   ANIMAL { "name": "Rex", "price": 0, "model": 0, "maxSpeed": 8, "delay": 1.0, "mass": 800,
//            "jumpUp": 5, "jumpAhead": 4, "effect": "FireBreath" }      ("model" defaults to the entry's place)
//   CITY { "name": "ENV1", "flag": "ENV1", "scene": 4, "file": "cities/ENV1.json", "map": "cities/ENV1.map.json",
//          "label": "TOON CITY", "sky": "#73c7f2", "ground": "#fa9e40", "movement": "holdHeight" }
//
// Every name and value is checked when the file is read; the first fault is one line naming the
// file, the entry and what is wrong, and nothing of a faulty file is kept.
namespace catalogue {

struct Animal {
  int index = 0;           // position in the kind's list: the selection screen's place for it
  std::string name;        // shown on the selection screen; also the stand object's name
  int price = 0;           // coins; 0 for the free animal of the kind
  int model = 0;           // the kind's procedural model it wears
  float maxSpeed = 6;      // m/s at full forward amount
  float delay = 0.8f;      // seconds an attack window lasts
  float mass = 500;        // kg of the rigid body
  float jumpUp = 4;        // m/s upward at take-off
  float jumpAhead = 4;     // m/s added along the animal's facing at take-off
  std::string effect;      // template of the attack effect (scenes/AnimalEffects.json)
};

/// One attack control of a level's HUD, bound to the animal's controller.
struct Attack {
  std::string object;     // the control's object name
  std::string label;      // the text it shows
  std::string operation;  // the controller's named operation it calls
  std::string key;        // the input button that presses it ("Attack", "Attack1", ...)
};

struct Kind {
  keys::Kind kind = keys::Kind::Dino;
  std::string key;                    // "dinosaur", "gorilla" or "snake"
  std::string label;                  // names the kind's animal objects in a level: label + index
  std::string successEvent, failEvent;  // analytics names of a won and a lost level, before "_Success_Level" N
  int slots = 0;                      // animals a level makes for the kind (the selection's indices)
  std::array<float, 4> scales{1, 1, 1, 1};  // uniform scale in levels 1, 2, 3 and 4 or above
  std::vector<Attack> attacks;
  std::vector<Animal> animals;        // index 0 first (free)
};

/// How a city moves the animal between jumps.
enum class Movement {
  HoldHeight,  // the height is frozen, the animal glides at its level
  Gravity,     // the animal keeps falling under gravity
};

struct City {
  int number = 1;          // 1 for the first city of the list
  std::string name;        // the gameplay scene's name
  std::string flag;        // the saved key that reads 1 while the city is chosen
  int scene = 0;           // the gameplay scene's build index
  std::string file, map;   // the city's scene file and its street map, under assets/
  std::string label;       // shown on the city's card
  std::array<float, 4> sky{}, ground{};  // the card's colours, 0..1
  Movement movement = Movement::HoldHeight;
};

struct Catalogue {
  std::array<Kind, 3> kinds;  // in the order of keys::Kind
  std::vector<City> cities;

  const Kind& of(keys::Kind kind) const { return kinds[static_cast<size_t>(kind)]; }
  /// The city with that number, or null.
  const City* city(int number) const;
  /// The city built as scene `index`, or null.
  const City* cityAtScene(int index) const;
};

struct Load {
  Catalogue catalogue;
  std::optional<std::string> error;  // "file: /entry: problem"
  bool ok() const { return !error; }
};

inline constexpr const char* kFile = "catalogue.json";

/// Reads and checks a catalogue; `name` stands for the file in errors.
Load parse(std::string_view text, const std::string& name);
Load load(const std::string& path);

/// The game's catalogue, read from the assets folder on first use. When the file is missing or
/// faulty every kind offers only a plain free animal and the two cities keep their usual places;
/// gameError() says why (the game refuses to start with that line).
const Catalogue& game();
const std::string& gameError();
/// Reads the assets folder's catalogue again (its folder may have changed); the error line, or empty.
std::string reloadGame();

/// The kind's entry in the game's catalogue.
const Kind& kind(keys::Kind kind);
/// The kind's animals, index 0 first.
const std::vector<Animal>& animalsOf(keys::Kind kind);
/// The animal at `index` of the kind, or null outside the list.
const Animal* animalAt(keys::Kind kind, int index);
/// The game's cities, first city first.
const std::vector<City>& cities();

/// The cities whose flag reads 1, in catalogue order (none, one, or more in an edited save).
std::vector<const City*> flaggedCities(engine::KeyValueStore& store);
/// The city the save names: the first flagged one, else the first city.
const City& chosenCity(engine::KeyValueStore& store);
/// Records `city` as the chosen one: its flag 1, every other city's 0.
void chooseCity(engine::KeyValueStore& store, const City& city);

}  // namespace catalogue
