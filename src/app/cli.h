#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace app {

/// What the command line asked for.
struct Options {
  bool headless = false;
  std::string savePath;            // empty: the default location
  std::string scene;               // empty: start with the splash
  std::string script;              // scenario file to run
  std::string screenshot;          // PNG written when the script ends (windowed runs)
  std::string adSettings;          // empty: ads.json of the game's assets, which lists no network
  float dt = 1.0f / 60.0f;         // headless frame step, seconds
  uint64_t seed = 0;
  bool seedGiven = false;
  std::optional<int> dateYear, dateMonth, dateDay;  // --date
  bool offline = false;
  std::string platform = "desktop";
  bool demo = false;
  int frames = 0;                  // --frames: the demo's frame budget; 0 for its default
  bool verbose = false;
  bool help = false;
  bool version = false;
};

/// A headless run on the fixed clock with every random draw seeded, as tests and benchmarks want.
Options headlessOptions(std::string savePath = ":memory:", uint64_t seed = 1);

struct CliError {
  std::string message;  // one line, without the program name
};

/// Parses the arguments after the program name.
std::variant<Options, CliError> parseCommandLine(int argc, const char* const* argv);

/// The usage text printed by --help.
std::string usageText();

}  // namespace app
