// The ad settings file: any text is read whole or refused with one line naming the file, in
// which no control character of the file's keys and names is left raw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/ad_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto loaded = engine::parseAdSettings(std::string_view(reinterpret_cast<const char*>(data), size), "ads.json");
  if (auto* error = std::get_if<std::string>(&loaded)) {
    if (error->find("ads.json") == std::string::npos) std::abort();
    for (unsigned char c : *error)
      if (c < 0x20 || c == 0x7f) std::abort();
  }
  return 0;
}
