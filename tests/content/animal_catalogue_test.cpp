/*
 * Checks how a JSON text of animals is parsed and validated, and that the game's own animals.json
 * keeps the pricing rules. Two tests load the real file through its asset path; the other two hand
 * over text built in memory, where a.json is just the name the error line begins with. Each faulty
 * text departs from a valid one in a single way and is compared with the whole error line, so the
 * wording and the path to the entry are part of what callers may rely on.
 */
#include "content/animal_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/meshes.h"
#include "platform/core/assets.h"

namespace {

using content::parseAnimalCatalogue;

// One animal per kind, each valid; the cases below break one thing at a time.
std::string catalogue(const std::string& dinoFields, const std::string& extra = "") {
  // The given fields go in directly before "effect", so they must end with a comma; extra has the
  // same duty before "dinosaurs".
  auto animal = [](const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "price": 0, )" + fields + R"("effect": "FireBreath"})";
  };
  // The gorilla and the snake get these valid fields whatever the caller passes, so a fault in the
  // fields is reported under /dinosaurs/0.
  const std::string plain = R"("maxSpeed": 8, "delay": 1, "mass": 800, "jumpUp": 5, "jumpAhead": 4, )";
  return R"({"version": 1, )" + extra + R"("dinosaurs": [)" + animal("Rex", dinoFields) + R"(], "gorillas": [)" +
         animal("Ape", plain) + R"(], "snakes": [)" + animal("Snake", plain) + "]}";
}

TEST(AnimalCatalogue, TheGamesFileLoadsWithAModelForEveryAnimalAndTheFirstOfEachKindFree) {
  content::AnimalCatalogueLoad load = content::loadAnimalCatalogue(engine::assetPath("animals.json"));
  ASSERT_TRUE(load.ok()) << *load.error;
  EXPECT_EQ(load.catalogue.dinosaurs.size(), static_cast<size_t>(content::kDinosaurCount));
  EXPECT_EQ(load.catalogue.gorillas.size(), static_cast<size_t>(content::kGorillaCount));
  EXPECT_EQ(load.catalogue.snakes.size(), static_cast<size_t>(content::kSnakeCount));
  for (keys::Kind kind : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake}) {
    const auto& list = load.catalogue.of(kind);
    EXPECT_EQ(list.front().price, 0);
    // Prices must rise strictly within a kind: with the first at 0, a second free animal or two
    // equal prices fail here.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i].price, list[i - 1].price) << list[i].name;
  }
  EXPECT_TRUE(content::animalCatalogueError().empty());
}

// The dinosaurs' prices are rules of the game; the selection screen shows and charges them
// from this file alone.
TEST(AnimalCatalogue, TheDinosaursCostTheirFixedPrices) {
  content::AnimalCatalogueLoad load = content::loadAnimalCatalogue(engine::assetPath("animals.json"));
  ASSERT_TRUE(load.ok()) << *load.error;
  std::vector<int> prices;
  for (const content::AnimalEntry& dino : load.catalogue.dinosaurs) prices.push_back(dino.price);
  // The comparison follows the file's order, so moving, adding or removing a dinosaur fails as
  // surely as changing a price.
  EXPECT_EQ(prices, (std::vector<int>{0, 500, 2000, 5000, 7000, 10000, 13000, 16000, 20000, 22000}));
}

TEST(AnimalCatalogue, AFaultyEntryIsOneLineNamingTheFileAndTheEntry) {
  const std::string plain = R"("maxSpeed": 8, "delay": 1, "mass": 800, "jumpUp": 5, "jumpAhead": 4, )";
  struct Case {
    const char* name;
    std::string text;
    std::string line;
  };
  // The lower bound of the speed is exclusive, so 0 is refused while 30 is still named as allowed.
  // In the last case the raw string holds a JSON escape, which parses to a real line break in the
  // key; the expected text has a backslash and an n instead, so the error stays on one line.
  const Case cases[] = {
      {"not JSON", "{", "a.json: not valid JSON"},
      {"old version", R"({"version": 2})", "a.json: /version: version 1 is needed"},
      {"unknown top-level key", catalogue(plain, R"("birds": [], )"), "a.json: /birds: unknown field"},
      {"speed of zero", catalogue(R"("maxSpeed": 0, "delay": 1, "mass": 800, "jumpUp": 5, "jumpAhead": 4, )"),
       "a.json: /dinosaurs/0/maxSpeed: out of range (above 0 to 30)"},
      {"delay as text", catalogue(R"("maxSpeed": 8, "delay": "1", "mass": 800, "jumpUp": 5, "jumpAhead": 4, )"),
       "a.json: /dinosaurs/0/delay: a number is needed"},
      {"missing jump", catalogue(R"("maxSpeed": 8, "delay": 1, "mass": 800, "jumpUp": 5, )"),
       "a.json: /dinosaurs/0/jumpAhead: a number is needed"},
      {"misspelt field", catalogue(plain + R"("speed": 3, )"), "a.json: /dinosaurs/0/speed: unknown field"},
      {"line break in a field's name", catalogue(plain + R"("sp\ned": 3, )"), "a.json: /dinosaurs/0/sp\\ned: unknown field"},
  };
  for (const Case& c : cases) {
    content::AnimalCatalogueLoad load = parseAnimalCatalogue(c.text, "a.json");
    ASSERT_FALSE(load.ok()) << c.name;
    EXPECT_EQ(*load.error, c.line) << c.name;
    EXPECT_TRUE(load.catalogue.dinosaurs.empty()) << c.name << ": nothing half-read is kept";
  }
  // The unbroken text must pass, or the cases above could be failing for a reason they all share.
  EXPECT_TRUE(parseAnimalCatalogue(catalogue(plain), "a.json").ok());
}

TEST(AnimalCatalogue, ListsAreCheckedAgainstTheModelsAndTheFreeAnimal) {
  const std::string entry = R"({"name": "N", "price": P, "maxSpeed": 8, "delay": 1, "mass": 800, "jumpUp": 5,
                               "jumpAhead": 4, "effect": "FireBreath"})";
  auto animal = [&](const std::string& name, int price) {
    std::string e = entry;
    // The quotes belong to the search, so it finds the value "N". The name goes in before the
    // price, and the price replaces the first capital P, so a name with a capital P would be
    // damaged.
    e.replace(e.find("\"N\""), 3, "\"" + name + "\"");
    e.replace(e.find('P'), 1, std::to_string(price));
    return e;
  };
  // One free dinosaur and one free gorilla keep those lists valid, which leaves the snakes as the
  // only possible fault.
  auto file = [&](const std::string& snakes) {
    return R"({"version": 1, "dinosaurs": [)" + animal("Rex", 0) + R"(], "gorillas": [)" + animal("Ape", 0) +
           R"(], "snakes": [)" + snakes + "]}";
  };
  // S0 is free and S1 to S5 cost 100 to 500: names differ and prices rise, so the count is all
  // that is wrong with this list.
  std::string six = animal("S0", 0);
  for (int i = 1; i < 6; ++i) six += "," + animal("S" + std::to_string(i), 100 * i);
  struct Case {
    const char* name;
    std::string snakes;
    std::string line;
  };
  // A repeated name is reported at the later entry, here index 1, and the first holder keeps it.
  // An empty text for the snakes gives an empty list, not a missing field.
  const Case cases[] = {
      {"no snakes", "", "a.json: /snakes: a list of at least one animal is needed"},
      {"more snakes than models", six, "a.json: /snakes: 6 animals but only 5 models"},
      {"a first snake for coins", animal("S0", 10), "a.json: /snakes/0/price: the first animal of a kind is free (price 0)"},
      {"two of one name", animal("S0", 0) + "," + animal("S0", 5), "a.json: /snakes/1/name: the name S0 is taken"},
  };
  for (const Case& c : cases) {
    content::AnimalCatalogueLoad load = parseAnimalCatalogue(file(c.snakes), "a.json");
    ASSERT_FALSE(load.ok()) << c.name;
    EXPECT_EQ(*load.error, c.line) << c.name;
  }
}

}  // namespace
