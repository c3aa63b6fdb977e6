// The ad settings file: any text is read whole or refused with one line naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/ad_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto loaded = engine::parseAdSettings(std::string_view(reinterpret_cast<const char*>(data), size), "ads.json");
  if (auto* error = std::get_if<std::string>(&loaded))
    if (error->find("ads.json") == std::string::npos || error->find('\n') != std::string::npos) std::abort();
  return 0;
}
