/*
 * Reads the game's animals, attacks and cities from a JSON file, checks them strictly and answers
 * lookups on the result. Text passes from load to parse to readCatalogue, which hands each part to
 * a smaller reader; the first fault found ends the reading and travels back up with the path of
 * the entry at fault. The game's own catalogue is read on first use and kept in one static object,
 * with a built-in fallback in its place when reading fails. The lookups return references and
 * pointers into that object, so they hold only until reloadGame replaces its contents. Which city
 * is chosen is not kept here but in the store, as one flag per city.
 */
#include "state/catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace catalogue {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;
// The gameplay scenes come after the four menu screens; index 6 is the Sandbox.
constexpr int kFirstCityScene = 4;
constexpr int kSandboxScene = 6;

// The order matters: position k is cast to keys::Kind, both when reading and in the fallback, so
// it must follow that enum's values.
constexpr const char* kKindKeys[] = {"dinosaur", "gorilla", "snake"};

// Where and why reading stopped. The entry is a slash-separated path into the JSON, such as
// "/kinds/snake/animals/2/price"; an empty Result means the part was accepted.
struct Fault {
  std::string entry, problem;
};
using Result = std::optional<Fault>;

// One row per numeric animal field, so that readAnimal can check and store them all in a single
// loop through the member pointer.
struct Range {
  const char* key;
  float Animal::*field;
  float lo, hi;
  bool loOpen;  // lo itself is not allowed
};

// Bounds that keep an animal playable: a speed the camera can follow, an attack that ends, a
// body the physics can push, a jump that comes back down within the yard.
constexpr Range kRanges[] = {
    {"maxSpeed", &Animal::maxSpeed, 0, 30, true},
    {"delay", &Animal::delay, 0, 5, true},
    {"mass", &Animal::mass, 0, 100000, true},
    {"jumpUp", &Animal::jumpUp, 0, 20, false},
    {"jumpAhead", &Animal::jumpAhead, 0, 20, false},
};

/// Any field of `in` outside `known` is a fault.
Result onlyKnown(const json& in, const std::string& at, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : in.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) return Fault{at + "/" + key, "unknown field"};
  return std::nullopt;
}

// Reads a required string; `out` is written only when the value is accepted.
Result text(const json& in, const std::string& at, const char* key, std::string& out) {
  auto v = in.find(key);
  if (v == in.end() || !v->is_string() || v->get<std::string>().empty())
    return Fault{at + "/" + key, "a non-empty string is needed"};
  out = v->get<std::string>();
  return std::nullopt;
}

// The bounds are checked on the long long before the cast to int, so a huge number in the file is
// refused instead of being cut down to one that looks valid.
Result whole(const json& in, const std::string& at, const char* key, long long lo, long long hi, int& out) {
  auto v = in.find(key);
  if (v == in.end() || !v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
    return Fault{at + "/" + key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " is needed"};
  out = static_cast<int>(v->get<long long>());
  return std::nullopt;
}

/// A list of exactly N finite numbers from lo to hi.
template <size_t N>
Result numbers(const json& in, const std::string& at, const char* key, float lo, float hi, std::array<float, N>& out) {
  auto v = in.find(key);
  std::ostringstream needed;
  // The message is built up front because a wrong length and a bad element share it; only the path
  // differs, an element's ending in its position.
  needed << N << " numbers from " << lo << " to " << hi << " are needed";
  const std::string need = needed.str();
  if (v == in.end() || !v->is_array() || v->size() != N) return Fault{at + "/" + key, need};
  for (size_t i = 0; i < N; ++i) {
    const json& n = (*v)[i];
    if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() < lo || n.get<double>() > hi)
      return Fault{at + "/" + key + "/" + std::to_string(i), need};
    out[i] = static_cast<float>(n.get<double>());
  }
  return std::nullopt;
}

// Fills one animal; `index` is its position in the kind's list and also decides the price rule and
// the default model.
Result readAnimal(const json& in, const std::string& at, int index, Animal& out) {
  if (!in.is_object()) return Fault{at, "an animal is an object"};
  if (auto f = onlyKnown(in, at, {"name", "price", "model", "effect", "maxSpeed", "delay", "mass", "jumpUp", "jumpAhead"}))
    return f;
  out.index = index;
  if (auto f = text(in, at, "name", out.name)) return Fault{f->entry, "a name is a non-empty string"};
  auto price = in.find("price");
  if (price == in.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
      price->get<long long>() > 1000000000)
    return Fault{at + "/price", "a price is a whole number of coins from 0"};
  out.price = static_cast<int>(price->get<long long>());
  // The player thus has an animal of each kind that costs nothing.
  if (index == 0 && out.price != 0) return Fault{at + "/price", "the first animal of a kind is free (price 0)"};
  // Without a "model" entry the position stands in: the third animal gets model 2.
  out.model = index;
  if (in.contains("model"))
    if (auto f = whole(in, at, "model", 0, 1000, out.model)) return f;
  for (const Range& r : kRanges) {
    auto v = in.find(r.key);
    if (v == in.end() || !v->is_number()) return Fault{at + "/" + r.key, "a number is needed"};
    double d = v->get<double>();
    // Only the lower bound can be open: a maxSpeed of 0 is refused while a jumpUp of 0 is
    // accepted, and the upper bound itself is allowed in every row.
    bool inside = std::isfinite(d) && (r.loOpen ? d > r.lo : d >= r.lo) && d <= r.hi;
    if (!inside) {
      std::ostringstream range;
      range << (r.loOpen ? "above " : "from ") << r.lo << " to " << r.hi;
      return Fault{at + "/" + r.key, "out of range (" + range.str() + ")"};
    }
    out.*r.field = static_cast<float>(d);
  }
  // The path from text() is kept and only the wording replaced, as with the name above.
  if (auto f = text(in, at, "effect", out.effect)) return Fault{f->entry, "an effect names a template"};
  return std::nullopt;
}

// All four strings are required, and any further field is a fault.
Result readAttack(const json& in, const std::string& at, Attack& out) {
  if (!in.is_object()) return Fault{at, "an attack is an object"};
  if (auto f = onlyKnown(in, at, {"object", "label", "operation", "key"})) return f;
  for (auto [key, field] : {std::pair{"object", &out.object}, std::pair{"label", &out.label},
                            std::pair{"operation", &out.operation}, std::pair{"key", &out.key}})
    if (auto f = text(in, at, key, *field)) return f;
  return std::nullopt;
}

// Fills one kind. The slots are read before the animals because the length of the list is checked
// against them.
Result readKind(const json& in, const std::string& at, Kind& out) {
  if (!in.is_object()) return Fault{at, "a kind is an object"};
  if (auto f = onlyKnown(in, at, {"label", "successEvent", "failEvent", "slots", "scales", "attacks", "animals"})) return f;
  for (auto [key, field] : {std::pair{"label", &out.label}, std::pair{"successEvent", &out.successEvent},
                            std::pair{"failEvent", &out.failEvent}})
    if (auto f = text(in, at, key, *field)) return f;
  // The save keeps one ownership key per selection index: "SelectedHorse0" to "SelectedHorse11".
  if (auto f = whole(in, at, "slots", 1, keys::kDinoOwnershipKeys, out.slots)) return f;
  if (auto f = numbers(in, at, "scales", 0.1f, 20, out.scales)) return f;
  auto attacks = in.find("attacks");
  if (attacks == in.end() || !attacks->is_array()) return Fault{at + "/attacks", "a list of attacks is needed"};
  for (size_t i = 0; i < attacks->size(); ++i) {
    Attack attack;
    std::string here = at + "/attacks/" + std::to_string(i);
    if (auto f = readAttack((*attacks)[i], here, attack)) return f;
    // Compares with the attacks already accepted, so of two sharing an object the later one is
    // reported. The same object may still appear under another kind.
    for (const Attack& other : out.attacks)
      if (other.object == attack.object) return Fault{here + "/object", "the object " + attack.object + " is taken"};
    out.attacks.push_back(std::move(attack));
  }
  auto list = in.find("animals");
  if (list == in.end() || !list->is_array() || list->empty())
    return Fault{at + "/animals", "a list of at least one animal is needed"};
  // Every animal needs a slot of its own: 11 animals with 10 slots are refused, while unused slots
  // are fine.
  if (static_cast<int>(list->size()) > out.slots)
    return Fault{at + "/animals", std::to_string(list->size()) + " animals but only " + std::to_string(out.slots) + " slots"};
  for (size_t i = 0; i < list->size(); ++i) {
    Animal animal;
    std::string here = at + "/animals/" + std::to_string(i);
    if (auto f = readAnimal((*list)[i], here, static_cast<int>(i), animal)) return f;
    // Names need to be unique only within their kind.
    for (const Animal& other : out.animals)
      if (other.name == animal.name) return Fault{here + "/name", "the name " + animal.name + " is taken"};
    out.animals.push_back(std::move(animal));
  }
  return std::nullopt;
}

Result readCity(const json& in, const std::string& at, City& out) {
  if (!in.is_object()) return Fault{at, "a city is an object"};
  if (auto f = onlyKnown(in, at, {"name", "flag", "scene", "file", "map", "label", "sky", "ground", "movement"})) return f;
  // Runs before the path checks below, which call front() and so need strings already known to be
  // non-empty.
  for (auto [key, field] : {std::pair{"name", &out.name}, std::pair{"flag", &out.flag}, std::pair{"file", &out.file},
                            std::pair{"map", &out.map}, std::pair{"label", &out.label}})
    if (auto f = text(in, at, key, *field)) return f;
  // Both files stay inside the assets folder.
  for (auto [key, path] : {std::pair{"file", &out.file}, std::pair{"map", &out.map}})
    if (path->front() == '/' || path->find("..") != std::string::npos || path->find('\\') != std::string::npos)
      return Fault{at + "/" + key, "a path inside the assets folder is needed"};
  // The range admits 4 to 99, and the next line takes 6 out of it. Whether the cities together
  // leave a gap is checked later, in readCities.
  if (auto f = whole(in, at, "scene", kFirstCityScene, 99, out.scene)) return f;
  if (out.scene == kSandboxScene) return Fault{at + "/scene", "scene 6 is the Sandbox"};
  if (auto f = numbers(in, at, "sky", 0, 1, out.sky)) return f;
  if (auto f = numbers(in, at, "ground", 0, 1, out.ground)) return f;
  // Read into a local string first, since the member is an enum; there is no default, so the field
  // must be given.
  std::string movement;
  if (auto f = text(in, at, "movement", movement)) return f;
  if (movement == "holdHeight") out.movement = Movement::HoldHeight;
  else if (movement == "gravity") out.movement = Movement::Gravity;
  else return Fault{at + "/movement", "holdHeight or gravity is needed"};
  return std::nullopt;
}

/// The saved keys a city flag must not take: they mean something else in every save.
bool savedKeyOfItsOwn(const std::string& flag) {
  // kEnv1 and kEnv2 are among the fixed keys but are exempt, so cities may use them as their
  // flags.
  for (const std::string& key : keys::fixedProgressKeys())
    if (key == flag && key != keys::kEnv1 && key != keys::kEnv2) return true;
  return false;
}

// Reads the cities in file order, then checks the scene numbers across the whole list, which can
// only be done once all are known.
Result readCities(const json& list, Catalogue& out) {
  // The city screen shows the first two cities' cards.
  if (!list.is_array() || list.size() < 2) return Fault{"/cities", "a list of at least two cities is needed"};
  for (size_t i = 0; i < list.size(); ++i) {
    City city;
    // Numbers start at 1 and follow the list without gaps; Catalogue::city relies on this to find
    // a city at number - 1.
    city.number = static_cast<int>(i) + 1;
    std::string here = "/cities/" + std::to_string(i);
    if (auto f = readCity(list[i], here, city)) return f;
    if (savedKeyOfItsOwn(city.flag)) return Fault{here + "/flag", "the saved key " + city.flag + " is not a city's"};
    // Name, flag and scene must each be unique: a shared flag would make choosing one city mark
    // both, and cityAtScene could find only the first of two with the same scene.
    for (const City& other : out.cities) {
      if (other.name == city.name) return Fault{here + "/name", "the name " + city.name + " is taken"};
      if (other.flag == city.flag) return Fault{here + "/flag", "the flag " + city.flag + " is taken"};
      if (other.scene == city.scene) return Fault{here + "/scene", "the scene " + std::to_string(city.scene) + " is taken"};
    }
    out.cities.push_back(std::move(city));
  }
  // The scenes are built in index order: the cities fill 4, 5, then 7 onwards without a gap.
  std::set<int> scenes;
  // The set sorts the scenes, so the file may list its cities in any order.
  for (const City& c : out.cities) scenes.insert(c.scene);
  int expected = kFirstCityScene;
  for (int scene : scenes) {
    if (scene != expected) return Fault{"/cities", "no city has scene " + std::to_string(expected) + " (they follow on from 4, 6 is the Sandbox)"};
    // Steps over the Sandbox: 4 leads to 5, then 5 + 1 is 6 and gives 7, then 8. Scenes 4, 5 and 8
    // therefore fail with 7 reported as absent.
    expected = expected + 1 == kSandboxScene ? expected + 2 : expected + 1;
  }
  return std::nullopt;
}

// Checks the version before any content, so a file of another version is reported as such and not
// by some field further in. `out` may be partly filled when a fault is returned; parse clears it.
Result readCatalogue(const json& doc, Catalogue& out) {
  if (!doc.is_object()) return Fault{"", "the catalogue is a JSON object"};
  if (auto f = onlyKnown(doc, "", {"version", "kinds", "cities"})) return f;
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kVersion)
    return Fault{"/version", "version " + std::to_string(kVersion) + " is needed"};
  auto kinds = doc.find("kinds");
  if (kinds == doc.end() || !kinds->is_object()) return Fault{"/kinds", "an object of the three kinds is needed"};
  // Turns away unknown kinds; the loop below then makes sure that none of the three is absent.
  if (auto f = onlyKnown(*kinds, "/kinds", {kKindKeys[0], kKindKeys[1], kKindKeys[2]})) return f;
  for (size_t k = 0; k < out.kinds.size(); ++k) {
    Kind& kind = out.kinds[k];
    kind.kind = static_cast<keys::Kind>(k);
    kind.key = kKindKeys[k];
    auto entry = kinds->find(kind.key);
    if (entry == kinds->end()) return Fault{"/kinds/" + kind.key, "the kind is missing"};
    if (auto f = readKind(*entry, "/kinds/" + kind.key, kind)) return f;
  }
  auto cities = doc.find("cities");
  if (cities == doc.end()) return Fault{"/cities", "a list of at least two cities is needed"};
  return readCities(*cities, out);
}

/// What the game plays with when the catalogue cannot be read: a free animal of each kind and
/// the two cities at their usual places (the game refuses to start; tests may still build scenes).
Catalogue fallback() {
  // Built in code and not passed through the readers above, so changes to their rules have to be
  // carried over here by hand.
  Catalogue c;
  constexpr const char* kLabels[] = {"DINOSAUR", "GORILLA", "SNAKE"};
  constexpr const char* kEvents[] = {"Dino", "Gorilla", "Snake"};
  constexpr int kSlots[] = {12, 10, 10};
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    Kind& kind = c.kinds[k];
    kind.kind = static_cast<keys::Kind>(k);
    kind.key = kKindKeys[k];
    kind.label = kLabels[k];
    kind.successEvent = std::string("Success") + kEvents[k];
    kind.failEvent = std::string("Fail") + kEvents[k];
    kind.slots = kSlots[k];
    // Sets only name and effect; the remaining fields keep the defaults of Animal.
    Animal free;
    free.name = kind.label;
    free.effect = "DustBurst";
    kind.animals = {free};
  }
  for (int n = 1; n <= 2; ++n) {
    City city;
    city.number = n;
    city.name = city.flag = "ENV" + std::to_string(n);
    // City 1 gets scene 4 and city 2 scene 5, the first two places readCities expects.
    city.scene = kFirstCityScene + n - 1;
    city.file = "cities/" + city.name + ".json";
    city.map = "cities/" + city.name + ".map.json";
    city.label = city.name;
    city.sky = city.ground = {0.5f, 0.5f, 0.5f, 1};
    city.movement = n == 1 ? Movement::HoldHeight : Movement::Gravity;
    c.cities.push_back(city);
  }
  return c;
}

// The catalogue in use together with the reason for a fallback; the error is empty when the file
// was read.
struct Loaded {
  Catalogue catalogue;
  std::string error;
};

Loaded readGame() {
  Load l = load(engine::assetPath(kFile));
  if (l.ok()) return {std::move(l.catalogue), {}};
  return {fallback(), *l.error};
}

// The file is read on the first call and the result kept for later ones. The reference is not
// const so that reloadGame can assign a new result.
Loaded& loaded() {
  static Loaded game = readGame();
  return game;
}

}  // namespace

// Takes the 1-based city number and gives null outside the list: with two cities, 0 and 3 both
// give null.
const City* Catalogue::city(int number) const {
  return number >= 1 && number <= static_cast<int>(cities.size()) ? &cities[static_cast<size_t>(number - 1)] : nullptr;
}

// Null for a scene that belongs to no city, such as the menus or the Sandbox.
const City* Catalogue::cityAtScene(int index) const {
  for (const City& c : cities)
    if (c.scene == index) return &c;
  return nullptr;
}

Load parse(std::string_view text, const std::string& name) {
  Load result;
  // The false turns exceptions off, so malformed text comes back as a discarded value, tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    result.error = name + ": not valid JSON";
    return result;
  }
  if (auto fault = readCatalogue(doc, result.catalogue)) {
    // Drops whatever was read before the fault, so a failed Load does not carry half a catalogue.
    result.catalogue = {};
    result.error = name + ": " + engine::printable((fault->entry.empty() ? "" : fault->entry + ": ") + fault->problem);
  }
  return result;
}

// Reads the whole file into memory and leaves the checking to parse, with the path as the name
// that starts each message.
Load load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Load result;
    result.error = path + ": cannot be read";
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path);
}

const Catalogue& game() { return loaded().catalogue; }
const std::string& gameError() { return loaded().error; }

// Assigns into the same static object, so a reference from game() stays valid, but pointers to
// animals or cities taken earlier must be fetched again. If the file cannot be used, the fallback
// replaces the previous catalogue. Returns the error, empty on success.
std::string reloadGame() {
  loaded() = readGame();
  return loaded().error;
}

const Kind& kind(keys::Kind k) { return game().of(k); }
const std::vector<Animal>& animalsOf(keys::Kind k) { return kind(k).animals; }

// Null for an index outside the list, which covers slots that have no animal.
const Animal* animalAt(keys::Kind k, int index) {
  const auto& list = animalsOf(k);
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

const std::vector<City>& cities() { return game().cities; }

// Only a stored value of exactly 1 counts. The result keeps list order and points into the loaded
// catalogue.
std::vector<const City*> flaggedCities(engine::KeyValueStore& store) {
  std::vector<const City*> out;
  for (const City& c : cities())
    if (store.getInt(c.flag) == 1) out.push_back(&c);
  return out;
}

// With several flags set the earliest city in the list wins, and with none the first city is used.
// The list is never empty, since readCities demands two cities and the fallback makes two.
const City& chosenCity(engine::KeyValueStore& store) {
  std::vector<const City*> flagged = flaggedCities(store);
  return flagged.empty() ? cities().front() : *flagged.front();
}

// Sets one flag and clears the rest, so a single city remains chosen. Cities are compared by
// address, so `city` must be an element of cities(); a copy would match none and clear every flag.
void chooseCity(engine::KeyValueStore& store, const City& city) {
  for (const City& c : cities()) store.setInt(c.flag, &c == &city ? 1 : 0);
}

}  // namespace catalogue
