// The scenario parser and driver: any text runs to a result (passed, failed or unreadable) on
// the headless game, never a crash. Long waits are cut short here, since a scenario may lawfully
// ask for hours of game time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"

namespace {

constexpr int kMostSteps = 4;  // wait and frames lines kept per input

// Keeps the first few wait and frames lines, each at most half a second or 30 frames.
std::string boundTime(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  std::string line;
  int steps = 0;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(" \t");
    bool isWait = first != std::string::npos && line.compare(first, 4, "wait") == 0;
    bool isFrames = first != std::string::npos && line.compare(first, 6, "frames") == 0;
    if (isWait || isFrames) {
      if (++steps > kMostSteps) continue;
      std::istringstream words(line.substr(first));
      std::string command, count;
      words >> command >> count;
      double n = std::strtod(count.c_str(), nullptr);
      if (!(n <= (isWait ? 0.5 : 30.0))) count = isWait ? "0.5" : "30";
      line = command + " " + count;
    }
    out << line << "\n";
  }
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::Options options = app::headlessOptions();
  options.dateYear = 2026;
  options.dateMonth = 3;
  options.dateDay = 10;
  std::string notice;
  auto world = app::makeWorld(options, notice);
  app::loadFirstScene(*world, options);
  std::ostringstream out;
  app::ScenarioDriver driver(*world, options.dt, out);
  auto result = driver.runText(boundTime(std::string(reinterpret_cast<const char*>(data), size)), "fuzz.scn");
  if (result != app::ScenarioResult::Passed && out.str().rfind("fuzz.scn:", 0) != 0) std::abort();
  return 0;
}
