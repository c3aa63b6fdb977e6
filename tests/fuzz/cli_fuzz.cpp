// The command line: the input is the arguments, one a line. Any argument list must parse to
// options or to a one-line error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "app/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  auto parsed = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (auto* error = std::get_if<app::CliError>(&parsed)) {
    if (error->message.empty() || error->message.find('\n') != std::string::npos) std::abort();
  } else {
    const app::Options& o = std::get<app::Options>(parsed);
    if (!(o.dt >= 0.001f && o.dt <= 0.1f)) std::abort();
    if (o.platform != "android" && o.platform != "desktop") std::abort();
  }
  return 0;
}
