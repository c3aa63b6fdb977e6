/*
 * Checks the animal and city catalogue in three steps: the game's own file is loaded and compared
 * with what saves, prices and models rely on; a small valid document is damaged one entry at a
 * time to pin the exact error line; and the choice of city is tried on an in-memory store. Parsing
 * judges the document by itself, while checkModels afterwards compares a parsed catalogue with the
 * models and attack operations the game has. Both report a fault as one line naming file, entry
 * and problem.
 */
#include "state/catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/meshes.h"
#include "platform/core/assets.h"
#include "platform/store/store.h"

namespace {

using nlohmann::json;

// A small valid catalogue: one animal per kind, two cities. The cases below break one thing each.
json smallCatalogue() {
  // Price 0 is needed because this animal is the first of its kind, and the first must be free.
  auto animal = [](const char* name) {
    return json{{"name", name}, {"price", 0}, {"maxSpeed", 8}, {"delay", 1}, {"mass", 800},
                {"jumpUp", 5}, {"jumpAhead", 4}, {"effect", "FireBreath"}};
  };
  // The one animal and one attack sit in explicit json::array calls: a braced list of a single
  // object could otherwise be read as that object instead of a list holding it.
  auto kind = [&](const char* label, int slots, const char* first) {
    return json{{"label", label},
                {"successEvent", "Won"},
                {"failEvent", "Lost"},
                {"slots", slots},
                {"scales", {1, 2, 3, 4}},
                {"attacks", json::array({json{{"object", "Attack"}, {"label", "ATTACK"}, {"operation", "AttackSimple"},
                                              {"key", "Attack1"}}})},
                {"animals", json::array({animal(first)})}};
  };
  auto city = [](const char* name, int scene, const char* movement) {
    return json{{"name", name},   {"flag", name}, {"scene", scene}, {"file", std::string("cities/") + name + ".json"},
                {"map", "m.json"}, {"label", name}, {"sky", {0, 0, 1, 1}}, {"ground", {0.5, 0.5, 0.5, 1}},
                {"movement", movement}};
  };
  // Scenes 4 and 5 follow on without a gap, and the flags differ, as the parser demands.
  return json{{"version", 1},
              {"kinds", {{"dinosaur", kind("DINOSAUR", 12, "Rex")}, {"gorilla", kind("GORILLA", 10, "Ape")},
                         {"snake", kind("SNAKE", 10, "Kaa")}}},
              {"cities", json::array({city("ENV1", 4, "holdHeight"), city("ENV2", 5, "gravity")})}};
}

TEST(Catalogue, TheGamesFileHoldsTheKindsAndTheTwoCitiesTheSavesKnow) {
  catalogue::Load load = catalogue::load(engine::assetPath(catalogue::kFile));
  ASSERT_TRUE(load.ok()) << *load.error;
  const catalogue::Catalogue& c = load.catalogue;
  struct Expect {
    keys::Kind kind;
    const char* label;
    const char* event;
    int slots, animals;
    std::array<float, 4> scales;
  };
  // The event column is a suffix: Dino stands for the events SuccessDino and FailDino. The animal
  // counts come from the content's model counts, so adding an animal to the file without a
  // matching model count fails here.
  const Expect expected[] = {{keys::Kind::Dino, "DINOSAUR", "Dino", 12, content::kDinosaurCount, {3, 3.5f, 4, 5}},
                             {keys::Kind::Gorilla, "GORILLA", "Gorilla", 10, content::kGorillaCount, {1.3f, 1.6f, 1.8f, 2}},
                             {keys::Kind::Snake, "SNAKE", "Snake", 10, content::kSnakeCount, {1.3f, 1.6f, 1.8f, 2}}};
  for (const Expect& e : expected) {
    const catalogue::Kind& kind = c.of(e.kind);
    EXPECT_EQ(kind.label, e.label);
    EXPECT_EQ(kind.successEvent, std::string("Success") + e.event);
    EXPECT_EQ(kind.failEvent, std::string("Fail") + e.event);
    EXPECT_EQ(kind.slots, e.slots) << e.label;
    EXPECT_EQ(static_cast<int>(kind.animals.size()), e.animals) << e.label;
    EXPECT_EQ(kind.scales, e.scales) << e.label;
    // An assertion, not an expectation, since the next line reads the second entry and must not
    // run on a shorter list.
    ASSERT_EQ(kind.attacks.size(), 3u) << e.label;
    EXPECT_EQ(kind.attacks[1].operation, "Atack");
    EXPECT_EQ(kind.animals.front().price, 0) << e.label;
    for (const catalogue::Animal& a : kind.animals) {
      // In the game's file each animal wears the model of its own position; the field can differ,
      // as a later test shows.
      EXPECT_EQ(a.model, a.index) << a.name;
      // Prices must rise strictly along the list, so two neighbours at the same price fail too.
      // The first animal has no predecessor to compare with.
      if (a.index > 0) {
        EXPECT_GT(a.price, kind.animals[static_cast<size_t>(a.index - 1)].price) << a.name;
      }
    }
  }
  // The dinosaurs' prices are rules of the game; the selection screen charges them from here.
  std::vector<int> prices;
  for (const catalogue::Animal& dino : c.of(keys::Kind::Dino).animals) prices.push_back(dino.price);
  EXPECT_EQ(prices, (std::vector<int>{0, 500, 2000, 5000, 7000, 10000, 13000, 16000, 20000, 22000}));
  // Saves name the cities by these flags and the menus load them by these indices.
  ASSERT_EQ(c.cities.size(), 2u);
  EXPECT_EQ(c.cities[0].flag, keys::kEnv1);
  EXPECT_EQ(c.cities[1].flag, keys::kEnv2);
  EXPECT_EQ(c.cities[0].scene, 4);
  EXPECT_EQ(c.cities[1].scene, 5);
  EXPECT_EQ(c.cities[0].movement, catalogue::Movement::HoldHeight);
  EXPECT_EQ(c.cities[1].movement, catalogue::Movement::Gravity);
  // No fault is nullopt from checkModels but an empty string from animalCatalogueError, which
  // speaks for the catalogue the content side uses.
  EXPECT_EQ(content::checkModels(c, "c.json"), std::nullopt);
  EXPECT_EQ(content::animalCatalogueError(), "");
}

TEST(Catalogue, AFaultIsOneLineNamingTheFileTheEntryAndTheProblem) {
  struct Case {
    const char* name;
    std::string pointer;  // where the small catalogue is changed
    json value;           // the new value; null removes the entry
    std::string line;
  };
  // Each row makes one change, so the expected line can come from that change alone. The pointer
  // changed and the pointer reported may differ: moving the second city from scene 5 to 7 leaves 5
  // without a city, which is reported on the whole list. A line break inside a field name must
  // come out escaped, or the message would no longer be one line.
  const Case cases[] = {
      {"old version", "/version", 2, "c.json: /version: version 1 is needed"},
      {"unknown top-level key", "/birds", json::array(), "c.json: /birds: unknown field"},
      {"a kind missing", "/kinds/snake", nullptr, "c.json: /kinds/snake: the kind is missing"},
      {"a fourth kind", "/kinds/bird", json::object(), "c.json: /kinds/bird: unknown field"},
      {"speed of zero", "/kinds/dinosaur/animals/0/maxSpeed", 0,
       "c.json: /kinds/dinosaur/animals/0/maxSpeed: out of range (above 0 to 30)"},
      {"delay as text", "/kinds/dinosaur/animals/0/delay", "1", "c.json: /kinds/dinosaur/animals/0/delay: a number is needed"},
      {"misspelt field", "/kinds/gorilla/animals/0/speed", 3, "c.json: /kinds/gorilla/animals/0/speed: unknown field"},
      {"line break in a field's name", "/kinds/gorilla/animals/0/sp\ned", 3,
       "c.json: /kinds/gorilla/animals/0/sp\\ned: unknown field"},
      {"a first animal for coins", "/kinds/snake/animals/0/price", 10,
       "c.json: /kinds/snake/animals/0/price: the first animal of a kind is free (price 0)"},
      {"a second animal of one name", "/kinds/snake/animals/1", smallCatalogue()["kinds"]["snake"]["animals"][0],
       "c.json: /kinds/snake/animals/1/name: the name Kaa is taken"},
      {"no slots", "/kinds/snake/slots", 0, "c.json: /kinds/snake/slots: a whole number from 1 to 12 is needed"},
      {"three scales", "/kinds/gorilla/scales", {1, 2, 3}, "c.json: /kinds/gorilla/scales: 4 numbers from 0.1 to 20 are needed"},
      {"an attack without a key", "/kinds/dinosaur/attacks/0/key", nullptr,
       "c.json: /kinds/dinosaur/attacks/0/key: a non-empty string is needed"},
      {"one city", "/cities/1", nullptr, "c.json: /cities: a list of at least two cities is needed"},
      {"a city on the Sandbox", "/cities/1/scene", 6, "c.json: /cities/1/scene: scene 6 is the Sandbox"},
      {"a gap in the scenes", "/cities/1/scene", 7, "c.json: /cities: no city has scene 5 (they follow on from 4, 6 is the Sandbox)"},
      {"two cities on one flag", "/cities/1/flag", "ENV1", "c.json: /cities/1/flag: the flag ENV1 is taken"},
      {"a flag that is another saved key", "/cities/1/flag", "Score", "c.json: /cities/1/flag: the saved key Score is not a city's"},
      {"a file outside the assets", "/cities/0/file", "../../etc/passwd",
       "c.json: /cities/0/file: a path inside the assets folder is needed"},
      {"an unknown movement", "/cities/0/movement", "fly", "c.json: /cities/0/movement: holdHeight or gravity is needed"},
      {"a colour above 1", "/cities/0/sky/2", 2, "c.json: /cities/0/sky/2: 4 numbers from 0 to 1 are needed"},
  };
  for (const Case& c : cases) {
    json doc = smallCatalogue();
    json::json_pointer at(c.pointer);
    // The parent is looked up first because removal works on the container: for /cities/1 that is
    // the cities list, and 1 is what to take out.
    json& parent = doc[at.parent_pointer()];
    // Arrays erase by number and objects by key, hence the conversion. Assignment also adds:
    // /birds becomes a new key, and /kinds/snake/animals/1 is one past the end of a one-animal
    // list, so it appends.
    if (c.value.is_null() && parent.is_array()) parent.erase(std::stoul(at.back()));
    else if (c.value.is_null()) parent.erase(at.back());
    else doc[at] = c.value;
    catalogue::Load load = catalogue::parse(doc.dump(), "c.json");
    ASSERT_FALSE(load.ok()) << c.name;
    EXPECT_EQ(*load.error, c.line) << c.name;
    EXPECT_TRUE(load.catalogue.cities.empty()) << c.name << ": nothing half-read is kept";
  }
  EXPECT_EQ(*catalogue::parse("{", "c.json").error, "c.json: not valid JSON");
  // This case needs two changes, so it does not fit the table. The copied animal also repeats a
  // name, yet the expected line is about the slots: the count is reported ahead of the duplicate
  // name.
  json crowded = smallCatalogue();
  crowded["kinds"]["snake"]["slots"] = 1;
  crowded["kinds"]["snake"]["animals"].push_back(crowded["kinds"]["snake"]["animals"][0]);
  EXPECT_EQ(*catalogue::parse(crowded.dump(), "c.json").error, "c.json: /kinds/snake/animals: 2 animals but only 1 slots");
  // The unchanged document has to pass, otherwise the faults above could come from the base and
  // not from the change.
  EXPECT_TRUE(catalogue::parse(smallCatalogue().dump(), "c.json").ok());
}

TEST(Catalogue, AnAnimalWearsAModelTheKindHasAndAttacksWithItsControllersOperations) {
  json doc = smallCatalogue();
  // The last valid model, on the animal at position 0: an explicit model overrides the position.
  // With five snake models this is 4.
  doc["kinds"]["snake"]["animals"][0]["model"] = content::kSnakeCount - 1;
  catalogue::Load load = catalogue::parse(doc.dump(), "c.json");
  ASSERT_TRUE(load.ok()) << *load.error;
  EXPECT_EQ(load.catalogue.of(keys::Kind::Snake).animals[0].model, content::kSnakeCount - 1);
  EXPECT_EQ(content::checkModels(load.catalogue, "c.json"), std::nullopt);
  // One past the last model. Parsing still succeeds, since it does not know how many models exist;
  // the range is caught by checkModels.
  doc["kinds"]["snake"]["animals"][0]["model"] = content::kSnakeCount;
  load = catalogue::parse(doc.dump(), "c.json");
  ASSERT_TRUE(load.ok()) << *load.error;
  EXPECT_EQ(content::checkModels(load.catalogue, "c.json"), "c.json: /kinds/snake/animals/0/model: the kind has 5 models (0 to 4)");
  doc = smallCatalogue();
  // Likewise an operation is any non-empty text to the parser, and the controller's list of
  // operations is consulted afterwards.
  doc["kinds"]["gorilla"]["attacks"][0]["operation"] = "Fly";
  load = catalogue::parse(doc.dump(), "c.json");
  ASSERT_TRUE(load.ok()) << *load.error;
  EXPECT_EQ(content::checkModels(load.catalogue, "c.json"),
            "c.json: /kinds/gorilla/attacks/0/operation: DinoController has no operation Fly");
}

TEST(Catalogue, TheChosenCityIsTheFirstFlaggedOneAndChoosingOneClearsTheOthers) {
  engine::MemoryStore store;
  const auto& cities = catalogue::cities();
  ASSERT_GE(cities.size(), 2u);
  // Addresses are compared, so the chosen city must be an entry of the shared list and not a copy.
  EXPECT_EQ(&catalogue::chosenCity(store), &cities[0]) << "no flag: the first city";
  store.setInt(keys::kEnv2, 1);
  EXPECT_EQ(&catalogue::chosenCity(store), &cities[1]);
  store.setInt(keys::kEnv1, 1);  // an edited save with both flags
  // With both flags set the order of the list decides, not the order of setting: the second city
  // was flagged first, yet the first one wins.
  EXPECT_EQ(catalogue::flaggedCities(store).size(), 2u);
  EXPECT_EQ(&catalogue::chosenCity(store), &cities[0]);
  // Choosing has to clear the first city's flag as well as set the second's; with both left at 1
  // the first city would still be chosen.
  catalogue::chooseCity(store, cities[1]);
  EXPECT_EQ(store.getInt(keys::kEnv1), 0);
  EXPECT_EQ(store.getInt(keys::kEnv2), 1);
}

}  // namespace
