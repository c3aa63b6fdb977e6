/*
 * Reads the arguments from left to right into one Options value and stops at the first it cannot
 * take, returning a CliError instead. Numbers and dates are checked here, so makeWorld and the
 * runner get them already in range. A flag given twice keeps its last value. Nothing is acted on
 * while parsing: even --help only sets a field, which main looks at once the whole line has
 * parsed.
 */
#include "app/cli.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/float_chars.h"

namespace app {

namespace {

// The headless frame step: at most a thousand frames a second, so that a scenario's wait still
// runs frames, and no longer than the longest frame the game's clock takes.
constexpr float kShortestDt = 0.001f;
constexpr float kLongestDt = 0.1f;

// A century year is a leap year only when 400 divides it: 2000 is one, 2100 is not.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The earliest date the device's clock takes: its day count starts there.
constexpr int kFirstYear = 1970;

/// Reads YYYY-MM-DD into `out`; the error, when it is not a day of the calendar from 1970 on.
std::optional<std::string> parseDate(std::string_view text, Options& out) {
  const std::string shown = "'" + std::string(text) + "'";
  const std::string notADate = shown + " is not a date as YYYY-MM-DD";
  // Length and dashes come first, so the substr calls below cut fields of four, two and two
  // characters. 2024-2-9 has only eight characters and is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return notADate;
  int y = 0, m = 0, d = 0;
  auto num = [](std::string_view s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared too: '1x'
    // would otherwise read as 1.
    return ec == std::errc{} && end == s.data() + s.size();
  };
  if (!num(text.substr(0, 4), y) || !num(text.substr(5, 2), m) || !num(text.substr(8, 2), d)) return notADate;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return notADate;
  // The month has to be in range before it indexes the table. For 2024-02-29 the limit is 28 + 1 =
  // 29 and the day passes; for 2023 it stays 28 and the same day is refused.
  int days = kDays[m - 1] + (m == 2 && isLeapYear(y) ? 1 : 0);
  if (d > days) return notADate;
  if (y < kFirstYear) return shown + " is before " + std::to_string(kFirstYear) + "-01-01, the earliest date taken";
  // Set together once nothing can fail any more: makeWorld fixes the device's date only when all
  // three are present.
  out.dateYear = y;
  out.dateMonth = m;
  out.dateDay = d;
  return std::nullopt;
}

}  // namespace

// The limits and defaults in this text are written by hand. A change to kShortestDt, kLongestDt,
// kFirstYear or the runner's kDemoFrames has to be repeated here.
std::string usageText() {
  return "usage: stomptown [--headless] [--save PATH] [--scene NAME|INDEX] [--script FILE] [--dt SECONDS]\n"
         "                 [--seed N] [--date YYYY-MM-DD] [--offline] [--platform android|desktop] [--demo]\n"
         "                 [--frames N] [--screenshot FILE.png] [--ads FILE] [--verbose] [--help] [--version]\n"
         "\n"
         "  --headless          run without a window or audio, at a fixed frame step\n"
         "  --save PATH         progress database (default $XDG_DATA_HOME/stomptown/progress.db);\n"
         "                      ':memory:' keeps nothing; an existing PATH must be a regular file;\n"
         "                      one game at a time: another game on the same save exits 2\n"
         "  --scene NAME|INDEX  start in that scene instead of the splash\n"
         "  --script FILE       run a scenario; exit 0 when every expectation held, 1 when one failed,\n"
         "                      2 when a line cannot be read or a scene it loads cannot be built\n"
         "  --dt SECONDS        headless frame step, from 0.001 to 0.1 (default 1/60)\n"
         "  --seed N            fix every random draw\n"
         "  --date YYYY-MM-DD   the device's local date, from 1970-01-01\n"
         "  --offline           the network is unreachable\n"
         "  --platform NAME     android or desktop (default desktop)\n"
         "  --demo              the autopilot plays the level the saved keys name (kind, city, mode,\n"
         "                      level; the kind's first animal); exit 0 on the completion panel,\n"
         "                      1 on the failure panel, 3 when the frames run out first, 2 when\n"
         "                      the level's city cannot be built\n"
         "  --frames N          the demo's frame budget (default 36000, ten minutes at 1/60 s)\n"
         "  --screenshot FILE   write a PNG of the last frame when the script ends\n"
         "  --ads FILE          the advertising settings (default: ads.json of the game's assets, which\n"
         "                      shows no ads; ads-sample.json there shows the local stand-in's)\n"
         "  --verbose           echo the debug log to standard error; report frame costs at exit\n";
}

std::variant<Options, CliError> parseCommandLine(int argc, const char* const* argv) {
  Options o;
  for (int i = 0; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves `i` on to the value, so the loop does not read it as a flag next. Whatever follows is
    // taken, dashes or not: `--save --demo` names a save called --demo.
    auto value = [&](std::string_view flag) -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    auto missing = [&](std::string_view flag) { return CliError{std::string(flag) + " needs a value"}; };
    if (arg == "--headless") o.headless = true;
    else if (arg == "--offline") o.offline = true;
    else if (arg == "--demo") o.demo = true;
    else if (arg == "--verbose") o.verbose = true;
    else if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--version") o.version = true;
    else if (arg == "--save" || arg == "--scene" || arg == "--script" || arg == "--screenshot" || arg == "--ads") {
      auto v = value(arg);
      // An empty string in Options means that nothing was asked for, so an empty value counts as
      // missing rather than being silently ignored.
      if (!v || v->empty()) return missing(arg);
      // Screenshot is the arm without a test: a flag added to the condition above needs its own
      // arm here, or its value lands there.
      std::string& target = arg == "--save" ? o.savePath : arg == "--scene" ? o.scene
                          : arg == "--script" ? o.script : arg == "--ads" ? o.adSettings : o.screenshot;
      target = std::string(*v);
      // Progress goes in a file of its own: a device, pipe or folder would swallow it or block.
      struct stat info;
      // A path that does not exist passes, because stat fails on it and a first run must be able
      // to name a new save. The settings file below has to exist already.
      if (arg == "--save" && target != ":memory:" && stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return CliError{"--save: '" + target + "' is not a regular file"};
      if (arg == "--ads" && (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
        return CliError{"--ads: '" + target + "' is not a readable settings file"};
    } else if (arg == "--dt") {
      auto v = value(arg);
      if (!v) return missing(arg);
      float dt = 0;
      auto [end, ec] = engine::floatFromChars(v->data(), v->data() + v->size(), dt);
      // NaN compares false with both bounds and would slip past them, hence isfinite. Text left
      // after the number, as in 0.01s, is refused; the bounds themselves are allowed.
      if (ec != std::errc{} || end != v->data() + v->size() || !std::isfinite(dt) || dt < kShortestDt ||
          dt > kLongestDt)
        return CliError{"--dt: '" + std::string(*v) + "' is not a frame step in seconds from 0.001 to 0.1"};
      o.dt = dt;
    } else if (arg == "--frames") {
      auto v = value(arg);
      if (!v) return missing(arg);
      int frames = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
      // Zero is refused because 0 in Options stands for the default budget. A number too large for
      // int is reported through `ec` and does not wrap.
      if (ec != std::errc{} || end != v->data() + v->size() || frames < 1)
        return CliError{"--frames: '" + std::string(*v) + "' is not a whole number of frames from 1 to " +
                        std::to_string(std::numeric_limits<int>::max())};
      o.frames = frames;
    } else if (arg == "--seed") {
      auto v = value(arg);
      if (!v) return missing(arg);
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      // For an unsigned type from_chars takes no minus sign, so -1 is an error and not the largest
      // seed.
      if (ec != std::errc{} || end != v->data() + v->size())
        return CliError{"--seed: '" + std::string(*v) + "' is not a whole number from 0 to " +
                        std::to_string(std::numeric_limits<uint64_t>::max())};
      o.seed = seed;
      // Tells `--seed 0` from no seed at all, for which makeWorld draws one at random.
      o.seedGiven = true;
    } else if (arg == "--date") {
      auto v = value(arg);
      if (!v) return missing(arg);
      if (auto error = parseDate(*v, o)) return CliError{"--date: " + *error};
    } else if (arg == "--platform") {
      auto v = value(arg);
      if (!v) return missing(arg);
      if (*v != "android" && *v != "desktop")
        return CliError{"--platform: '" + std::string(*v) + "' is neither android nor desktop"};
      o.platform = std::string(*v);
    } else {
      return CliError{"unknown argument '" + std::string(arg) + "' (see --help)"};
    }
  }
  return o;
}

Options headlessOptions(std::string savePath, uint64_t seed) {
  Options options;
  options.headless = true;
  options.savePath = std::move(savePath);
  options.seed = seed;
  // Without this flag makeWorld would ignore the seed above.
  options.seedGiven = true;
  return options;
}

}  // namespace app
