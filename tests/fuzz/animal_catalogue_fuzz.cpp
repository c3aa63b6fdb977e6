// The catalogue of kinds and cities: any text is read whole or refused with one line naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  catalogue::Load load = catalogue::parse(std::string_view(reinterpret_cast<const char*>(data), size), "catalogue.json");
  if (load.error && (load.error->rfind("catalogue.json", 0) != 0 || load.error->find('\n') != std::string::npos))
    std::abort();
  return 0;
}
