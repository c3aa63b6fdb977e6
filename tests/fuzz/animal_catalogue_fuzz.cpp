// The animal catalogue: any text is read whole or refused with one line naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/animal_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  content::AnimalCatalogueLoad load =
      content::parseAnimalCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), "animals.json");
  if (load.error && (load.error->rfind("animals.json", 0) != 0 || load.error->find('\n') != std::string::npos))
    std::abort();
  return 0;
}
