#include "content/animal_catalogue.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/meshes.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace content {

namespace {

using nlohmann::json;

constexpr int kCatalogueVersion = 1;
constexpr const char* kCatalogueFile = "animals.json";

struct KindList {
  const char* key;
  keys::Kind kind;
  int models;  // the procedural models of the kind: one entry each at most
};

constexpr KindList kKinds[] = {
    {"dinosaurs", keys::Kind::Dino, kDinosaurCount},
    {"gorillas", keys::Kind::Gorilla, kGorillaCount},
    {"snakes", keys::Kind::Snake, kSnakeCount},
};

struct Range {
  const char* key;
  float AnimalEntry::*field;
  float lo, hi;
  bool loOpen;  // lo itself is not allowed
};

// Bounds that keep an animal playable: a speed the camera can follow, an attack that ends, a
// body the physics can push, a jump that comes back down within the yard.
constexpr Range kRanges[] = {
    {"maxSpeed", &AnimalEntry::maxSpeed, 0, 30, true},
    {"delay", &AnimalEntry::delay, 0, 5, true},
    {"mass", &AnimalEntry::mass, 0, 100000, true},
    {"jumpUp", &AnimalEntry::jumpUp, 0, 20, false},
    {"jumpAhead", &AnimalEntry::jumpAhead, 0, 20, false},
};

struct Fault {
  std::string entry, problem;
};

std::optional<Fault> readAnimal(const json& in, const std::string& at, int index, AnimalEntry& out) {
  if (!in.is_object()) return Fault{at, "an animal is an object"};
  for (const auto& [key, value] : in.items()) {
    bool known = key == "name" || key == "price" || key == "effect";
    for (const Range& r : kRanges) known = known || key == r.key;
    if (!known) return Fault{at + "/" + key, "unknown field"};
  }
  out.index = index;
  auto name = in.find("name");
  if (name == in.end() || !name->is_string() || name->get<std::string>().empty())
    return Fault{at + "/name", "a name is a non-empty string"};
  out.name = name->get<std::string>();
  auto price = in.find("price");
  if (price == in.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
      price->get<long long>() > 1000000000)
    return Fault{at + "/price", "a price is a whole number of coins from 0"};
  out.price = static_cast<int>(price->get<long long>());
  if (index == 0 && out.price != 0) return Fault{at + "/price", "the first animal of a kind is free (price 0)"};
  for (const Range& r : kRanges) {
    auto v = in.find(r.key);
    if (v == in.end() || !v->is_number()) return Fault{at + "/" + r.key, "a number is needed"};
    double d = v->get<double>();
    bool inside = std::isfinite(d) && (r.loOpen ? d > r.lo : d >= r.lo) && d <= r.hi;
    if (!inside) {
      std::ostringstream range;
      range << (r.loOpen ? "above " : "from ") << r.lo << " to " << r.hi;
      return Fault{at + "/" + r.key, "out of range (" + range.str() + ")"};
    }
    out.*r.field = static_cast<float>(d);
  }
  auto effect = in.find("effect");
  if (effect == in.end() || !effect->is_string() || effect->get<std::string>().empty())
    return Fault{at + "/effect", "an effect names a template"};
  out.effect = effect->get<std::string>();
  return std::nullopt;
}

std::optional<Fault> readCatalogue(const json& doc, AnimalCatalogue& out) {
  if (!doc.is_object()) return Fault{"", "the catalogue is a JSON object"};
  for (const auto& [key, value] : doc.items()) {
    bool known = key == "version";
    for (const KindList& k : kKinds) known = known || key == k.key;
    if (!known) return Fault{"/" + key, "unknown field"};
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != kCatalogueVersion)
    return Fault{"/version", "version " + std::to_string(kCatalogueVersion) + " is needed"};
  for (const KindList& k : kKinds) {
    auto list = doc.find(k.key);
    std::string at = std::string("/") + k.key;
    if (list == doc.end() || !list->is_array() || list->empty())
      return Fault{at, "a list of at least one animal is needed"};
    if (static_cast<int>(list->size()) > k.models)
      return Fault{at, std::to_string(list->size()) + " animals but only " + std::to_string(k.models) + " models"};
    std::vector<AnimalEntry>& animals = k.kind == keys::Kind::Dino      ? out.dinosaurs
                                        : k.kind == keys::Kind::Gorilla ? out.gorillas
                                                                        : out.snakes;
    for (size_t i = 0; i < list->size(); ++i) {
      AnimalEntry entry;
      int index = static_cast<int>(i);
      if (auto fault = readAnimal((*list)[i], at + "/" + std::to_string(i), index, entry)) return fault;
      for (const AnimalEntry& other : animals)
        if (other.name == entry.name) return Fault{at + "/" + std::to_string(i) + "/name", "the name " + entry.name + " is taken"};
      animals.push_back(std::move(entry));
    }
  }
  return std::nullopt;
}

/// What a kind offers when the catalogue cannot be read: its free animal.
AnimalCatalogue fallbackCatalogue() {
  AnimalCatalogue c;
  auto free = [](std::string_view name) {
    AnimalEntry e;
    e.name = std::string(name);
    e.effect = "DustBurst";
    return e;
  };
  c.dinosaurs = {free(dinosaurName(0))};
  c.gorillas = {free(gorillaName(0))};
  c.snakes = {free(snakeName(0))};
  return c;
}

struct Loaded {
  AnimalCatalogue catalogue;
  std::string error;
};

const Loaded& loaded() {
  static const Loaded kLoaded = [] {
    AnimalCatalogueLoad load = loadAnimalCatalogue(engine::assetPath(kCatalogueFile));
    if (load.ok()) return Loaded{std::move(load.catalogue), {}};
    std::fprintf(stderr, "content: %s\n", load.error->c_str());
    return Loaded{fallbackCatalogue(), *load.error};
  }();
  return kLoaded;
}

}  // namespace

const std::vector<AnimalEntry>& AnimalCatalogue::of(keys::Kind kind) const {
  switch (kind) {
    case keys::Kind::Dino: return dinosaurs;
    case keys::Kind::Gorilla: return gorillas;
    case keys::Kind::Snake: return snakes;
  }
  return dinosaurs;
}

AnimalCatalogueLoad parseAnimalCatalogue(std::string_view text, const std::string& name) {
  AnimalCatalogueLoad load;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    load.error = name + ": not valid JSON";
    return load;
  }
  if (auto fault = readCatalogue(doc, load.catalogue)) {
    load.catalogue = {};
    load.error = name + ": " + engine::printable((fault->entry.empty() ? "" : fault->entry + ": ") + fault->problem);
  }
  return load;
}

AnimalCatalogueLoad loadAnimalCatalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    AnimalCatalogueLoad load;
    load.error = path + ": cannot be read";
    return load;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseAnimalCatalogue(text.str(), path);
}

const AnimalCatalogue& animalCatalogue() { return loaded().catalogue; }
const std::string& animalCatalogueError() { return loaded().error; }

const std::vector<AnimalEntry>& animalsOf(keys::Kind kind) { return animalCatalogue().of(kind); }

const AnimalEntry* animalAt(keys::Kind kind, int index) {
  const auto& list = animalsOf(kind);
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace content
