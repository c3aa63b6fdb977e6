// The include lines of src/, tests/, bench/ and tools/ against the layers.
//
// Quoted includes of src/: app/ anything; content/ the game folders, platform/ and itself;
// render/ platform/ and itself; platform/ only itself. A game folder includes platform/, itself
// and the game folders below it in this order: state; audio and ads; animal and city (which do
// not include each other); level; menus. A component reaching up the order is allowed only for
// the static `instance` of another, listed in kInstanceLookUps by file and header.
//
// Libraries (angle brackets) only where their facility lives: Bullet in platform/physics/,
// Detour and Recast in platform/navigation/ (both also in platform/core/bare_floor.cpp, which
// measures them), SQLite in platform/store/, SDL_mixer and SDL in platform/audio/, SDL, GL (GLES 3
// in the browser), ImGui and stb in render/, JSON in platform/, content/, app/ and the catalogue
// reader of state/, emscripten's header in the parts that reach the page (app/, render/,
// platform/store/ and platform/core/). A facility's native header is for
// that facility (and bare_floor) alone. Standard and POSIX headers go anywhere; a library the
// rule does not know is reported, so that a new one is placed on purpose.
//
// tests/ include every layer and their own helpers, GoogleTest and JSON, and a facility's
// library where they test that facility: SQLite in the store's and the save tests, Bullet in the
// physics tests, SDL, GL and stb in tests/render/. bench/ include every layer and their own
// files, Google Benchmark and JSON, SDL and GL in render_bench.cpp. tools/ include platform/,
// content/, render/ and their own files, JSON, SDL and stb in model_gallery.cpp; the tools that
// build the game's own world (kToolsOfTheGame) also app/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Game folders by rank: a folder includes only those of a lower rank.
const std::map<std::string, int> kGameRanks = {{"state", 0}, {"audio", 1}, {"ads", 1},   {"animal", 2},
                                               {"city", 2},  {"level", 3}, {"menus", 4}};
const std::set<std::string> kLayers = {"app", "content", "render", "platform", "state", "audio",
                                       "ads", "animal",  "city",   "level",    "menus"};

// The only includes up the order of game folders: look-ups of another component's `instance`.
const std::set<std::pair<std::string, std::string>> kInstanceLookUps = {
    // Game_Dailogue.instance: the HUD and the panel operations.
    {"src/animal/DinoController.cpp", "level/Game_Dailogue.h"},
    {"src/city/city_links.h", "level/Game_Dailogue.h"},
    {"src/city/Attack_on_Pedestrians.cpp", "level/Game_Dailogue.h"},
    {"src/city/Building.cpp", "level/Game_Dailogue.h"},
    {"src/city/EnemyAI.cpp", "level/Game_Dailogue.h"},
    // ScriptHolder, ScriptHolder_Two, ScriptHolder_Three.instance: the kind's animals and attacks.
    {"src/animal/DinoController.cpp", "level/ScriptHolder.h"},
    {"src/animal/DinoController.cpp", "level/ScriptHolder_Two.h"},
    {"src/animal/DinoController.cpp", "level/ScriptHolder_Three.h"},
    {"src/city/NavMeshMovement.cpp", "level/ScriptHolder.h"},
    {"src/city/NavMeshMovement.cpp", "level/ScriptHolder_Two.h"},
    {"src/city/NavMeshMovement.cpp", "level/ScriptHolder_Three.h"},
};

// Where each library may be included: folders (ending in '/') or file name prefixes.
const std::map<std::string, std::vector<std::string>> kLibraryPlaces = {
    {"Bullet", {"src/platform/physics/", "src/platform/core/bare_floor.cpp", "tests/platform/physics"}},
    {"Detour", {"src/platform/navigation/", "src/platform/core/bare_floor.cpp"}},
    {"SQLite", {"src/platform/store/", "tests/platform/store", "tests/app/save_"}},
    {"SDL_mixer", {"src/platform/audio/"}},
    {"SDL",
     {"src/platform/audio/", "src/render/", "tests/render/", "bench/render_bench.cpp", "tools/model_gallery.cpp"}},
    {"GL", {"src/render/", "tests/render/", "bench/render_bench.cpp"}},
    {"ImGui", {"src/render/"}},
    {"stb", {"src/render/", "tests/render/", "tools/model_gallery.cpp"}},
    {"JSON", {"src/platform/", "src/content/", "src/app/", "src/state/catalogue.cpp", "tests/", "bench/", "tools/"}},
    {"emscripten", {"src/app/", "src/render/", "src/platform/store/", "src/platform/core/"}},
    {"GoogleTest", {"tests/"}},
    {"Benchmark", {"bench/"}},
};

// The tools that make a world as the game does, and so include app/.
const std::set<std::string> kToolsOfTheGame = {"tools/nav_bake.cpp"};

// A facility's native header (it includes the library), and who besides the facility may
// include it.
const std::map<std::string, std::string> kNativeHeaders = {
    {"platform/physics/physics_native.h", "src/platform/physics/"},
    {"platform/navigation/nav_native.h", "src/platform/navigation/"},
};
const std::vector<std::string> kNativeAlsoIn = {"src/platform/core/bare_floor.cpp", "tests/", "bench/"};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool inAny(const std::string& path, const std::vector<std::string>& places) {
  for (const std::string& p : places)
    if (startsWith(path, p)) return true;
  return false;
}

/// The library an angle-bracket header belongs to: empty for a standard or POSIX header,
/// nullopt for one the rule does not know.
std::optional<std::string> libraryOf(const std::string& header) {
  static const std::vector<std::pair<std::string, std::string>> prefixes = {
      {"BulletCollision/", "Bullet"}, {"BulletDynamics/", "Bullet"}, {"LinearMath/", "Bullet"},
      {"bt", "Bullet"},               {"Detour", "Detour"},          {"Recast", "Detour"},
      {"sqlite3.h", "SQLite"},        {"SDL_mixer.h", "SDL_mixer"},  {"SDL", "SDL"},
      {"GL/", "GL"},                  {"GLES", "GL"},                {"EGL/", "GL"},
      {"imgui", "ImGui"},             {"stb_", "stb"},               {"nlohmann/", "JSON"},
      {"gtest/", "GoogleTest"},       {"gmock/", "GoogleTest"},      {"benchmark/", "Benchmark"},
      {"emscripten", "emscripten"}};
  for (const auto& [prefix, library] : prefixes)
    if (startsWith(header, prefix)) return library;
  static const std::set<std::string> posix = {"dlfcn.h", "fcntl.h", "ifaddrs.h", "malloc.h", "pwd.h",
                                              "signal.h", "spawn.h", "stdio.h", "stdlib.h", "unistd.h"};
  bool standard = header.find('.') == std::string::npos;  // <vector>, <experimental/coroutine>
  if (standard || posix.count(header) || startsWith(header, "sys/") || startsWith(header, "net/")) return "";
  return std::nullopt;
}

/// The folder of src/ that a quoted include names, or "" when it names none.
std::string layerOf(const std::string& target) {
  auto slash = target.find('/');
  if (slash == std::string::npos) return "";
  std::string folder = target.substr(0, slash);
  return kLayers.count(folder) ? folder : "";
}

/// Whether code in src/<from>/ may include a header of src/<to>/; nullopt for a folder the
/// rule does not know.
std::optional<bool> layerMayInclude(const std::string& from, const std::string& to) {
  if (!kLayers.count(from)) return std::nullopt;
  if (from == "app" || from == to) return true;
  if (from == "platform") return false;
  if (from == "render") return to == "platform";
  if (from == "content") return to == "platform" || kGameRanks.count(to);
  auto rank = kGameRanks.find(from);
  if (rank == kGameRanks.end()) return std::nullopt;
  if (to == "platform") return true;
  auto target = kGameRanks.find(to);
  return target != kGameRanks.end() && target->second < rank->second;
}

/// What is wrong with a quoted include of `target` in the file at `path` (from the source
/// tree's top); empty when nothing is. Records the instance look-ups it allows in `used`.
std::string quotedVerdict(const std::string& path, const std::string& target,
                          std::set<std::pair<std::string, std::string>>& used) {
  if (auto native = kNativeHeaders.find(target); native != kNativeHeaders.end()) {
    if (startsWith(path, native->second) || inAny(path, kNativeAlsoIn)) return "";
    return "\"" + target + "\" is the inside of its facility";
  }
  std::string layer = layerOf(target);
  std::string top = path.substr(0, path.find('/'));
  if (top == "tests") return "";  // every layer, "support/..." and their own helpers
  if (top == "bench") {
    if (!layer.empty() || target.find('/') == std::string::npos) return "";
    return "bench/ may not include \"" + target + "\"";
  }
  if (top == "tools") {
    if (layer == "platform" || layer == "content" || layer == "render" || target.find('/') == std::string::npos)
      return "";
    if (layer == "app" && kToolsOfTheGame.count(path)) return "";
    return "tools/ may not include \"" + target + "\"";
  }
  std::string rest = path.substr(top.size() + 1);
  std::string from = rest.find('/') == std::string::npos ? "." : rest.substr(0, rest.find('/'));
  std::string to = layer.empty() && target.find('/') == std::string::npos ? from : layer;
  std::optional<bool> ok = to.empty() ? std::optional<bool>(false) : layerMayInclude(from, to);
  if (!ok) return "src/" + from + "/ is a folder the rule does not know";
  if (*ok) return "";
  if (kInstanceLookUps.count({path, target})) {
    used.insert({path, target});
    return "";
  }
  return from + "/ may not include \"" + target + "\"";
}

std::string angledVerdict(const std::string& path, const std::string& header) {
  std::optional<std::string> library = libraryOf(header);
  if (!library) return "<" + header + "> is a library the include rule does not know";
  if (library->empty() || inAny(path, kLibraryPlaces.at(*library))) return "";
  return "<" + header + "> (" + *library + ") may not be included here";
}

// One broken include, ready to be printed as "where: what".
struct Violation {
  std::string where;  // file:line
  std::string what;
};

/// Every include of `file`, shown as `path`, that breaks the rule.
std::vector<Violation> checkFile(const fs::path& file, const std::string& path,
                                 std::set<std::pair<std::string, std::string>>& used) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Violation> out;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    std::string what = m[1] == "<" ? angledVerdict(path, m[2]) : quotedVerdict(path, m[2], used);
    if (!what.empty()) out.push_back({path + ":" + std::to_string(number), what});
  }
  return out;
}

TEST(IncludeRule, RefusesEachKindOfWrongInclude) {
  struct Case {
    const char* path;
    const char* line;
    const char* refusal;  // a part of the message; empty when the include is allowed
  };
  const Case cases[] = {
      // Game folders, in order.
      {"src/level/x.cpp", "#include \"menus/MainScript_ZR.h\"", "level/ may not include \"menus/MainScript_ZR.h\""},
      {"src/animal/x.cpp", "#include \"city/Building.h\"", "animal/ may not include"},
      {"src/state/x.cpp", "#include \"audio/AudioHandler.h\"", "state/ may not include"},
      {"src/menus/x.cpp", "#include \"level/GameHandler.h\"", ""},
      {"src/city/x.cpp", "#include \"state/Globalscript.h\"", ""},
      {"src/city/x.cpp", "#include \"local.h\"", ""},
      {"src/city/Building.cpp", "#include \"level/Game_Dailogue.h\"", ""},
      {"src/city/Tree.cpp", "#include \"level/Game_Dailogue.h\"", "city/ may not include \"level/Game_Dailogue.h\""},
      {"src/city/Building.cpp", "#include \"level/GameHandler.h\"", "city/ may not include"},
      {"src/level/x.cpp", "#include \"content/ui.h\"", "level/ may not include"},
      {"src/menus/x.cpp", "#include \"render/window.h\"", "menus/ may not include"},
      {"src/ads/x.cpp", "#include \"app/game.h\"", "ads/ may not include"},
      {"src/stuff/x.cpp", "#include \"platform/core/world.h\"", "src/stuff/ is a folder the rule does not know"},
      // The engine, the front end, the scene builders, main.
      {"src/platform/core/x.cpp", "#include \"state/Globalscript.h\"", "platform/ may not include"},
      {"src/render/x.cpp", "#include \"content/ui.h\"", "render/ may not include"},
      {"src/content/x.cpp", "#include \"render/gl.h\"", "content/ may not include"},
      {"src/content/x.cpp", "#include \"app/cli.h\"", "content/ may not include"},
      {"src/app/x.cpp", "#include \"render/window.h\"", ""},
      // Libraries and native headers.
      {"src/platform/physics/x.cpp", "#include <btBulletDynamicsCommon.h>", ""},
      {"src/level/x.cpp", "#include <btBulletDynamicsCommon.h>", "(Bullet) may not be included here"},
      {"src/platform/physics/x.cpp", "#include <DetourCrowd.h>", "(Detour) may not"},
      {"src/platform/core/bare_floor.cpp", "#include <DetourCommon.h>", ""},
      {"src/content/x.cpp", "#include <sqlite3.h>", "(SQLite) may not"},
      {"src/menus/x.cpp", "#include <SDL.h>", "(SDL) may not"},
      {"src/platform/audio/x.cpp", "#include <SDL_mixer.h>", ""},
      {"src/platform/canvas/x.cpp", "#include <GL/glew.h>", "(GL) may not"},
      {"src/content/x.cpp", "#include <imgui.h>", "(ImGui) may not"},
      {"src/city/x.cpp", "#include <nlohmann/json.hpp>", "(JSON) may not"},
      {"src/state/catalogue.cpp", "#include <nlohmann/json.hpp>", ""},
      {"src/state/x.cpp", "#include <nlohmann/json.hpp>", "(JSON) may not"},
      {"src/render/x.cpp", "#include <GLES3/gl3.h>", ""},
      {"src/platform/store/x.cpp", "#include <emscripten.h>", ""},
      {"src/platform/core/x.cpp", "#include <emscripten.h>", ""},
      {"src/level/x.cpp", "#include <emscripten.h>", "(emscripten) may not"},
      {"src/platform/physics/x.cpp", "#include <emscripten/html5.h>", "(emscripten) may not"},
      {"src/app/x.cpp", "#include <lua.h>", "<lua.h> is a library the include rule does not know"},
      {"src/level/x.cpp", "#include <vector>", ""},
      {"src/platform/store/x.cpp", "#include <sys/file.h>", ""},
      {"src/city/x.cpp", "#include \"platform/navigation/nav_native.h\"", "is the inside of its facility"},
      {"src/platform/physics/x.cpp", "#include \"platform/physics/physics_native.h\"", ""},
      // Tests, benchmarks, tools.
      {"tests/menus/x_test.cpp", "#include <sqlite3.h>", "(SQLite) may not"},
      {"tests/platform/store_test.cpp", "#include <sqlite3.h>", ""},
      {"tests/level/x_test.cpp", "#include \"app/game.h\"", ""},
      {"bench/x_bench.cpp", "#include <GL/glew.h>", "(GL) may not"},
      {"tools/x.cpp", "#include \"level/Game_Dailogue.h\"", "tools/ may not include"},
      {"tools/x.cpp", "#include \"content/meshes.h\"", ""},
      {"tools/x.cpp", "#include \"app/game.h\"", "tools/ may not include"},
      {"tools/nav_bake.cpp", "#include \"app/game.h\"", ""},
  };
  fs::path file = fs::path(testing::TempDir()) / "include_rule_case.cpp";
  for (const Case& c : cases) {
    std::ofstream(file) << c.line << "\n";
    std::set<std::pair<std::string, std::string>> used;
    std::vector<Violation> found = checkFile(file, c.path, used);
    std::string refusal = c.refusal;
    if (refusal.empty()) {
      EXPECT_TRUE(found.empty()) << c.path << ": " << c.line << ": " << (found.empty() ? "" : found[0].what);
    } else {
      ASSERT_EQ(found.size(), 1u) << c.path << ": " << c.line;
      EXPECT_NE(found[0].what.find(refusal), std::string::npos) << found[0].what;
    }
  }
  fs::remove(file);
}

TEST(IncludeRule, NamesTheOffendingLine) {
  fs::path file = fs::path(testing::TempDir()) / "include_rule_lines.cpp";
  std::ofstream(file) << "#include \"render/drawer.h\"\n\n#include <vector>\n  #  include \"content/ui.h\"\n"
                         "#include \"local.h\"\n";
  std::set<std::pair<std::string, std::string>> used;
  std::vector<Violation> found = checkFile(file, "src/render/drawer.cpp", used);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].where, "src/render/drawer.cpp:4");
  EXPECT_EQ(found[0].what, "render/ may not include \"content/ui.h\"");
  fs::remove(file);
}

TEST(IncludeRule, EveryIncludeOfTheTreeFollowsTheLayers) {
  const fs::path top = STOMPTOWN_SOURCE_DIR;
  std::vector<Violation> found;
  std::set<std::pair<std::string, std::string>> used;
  int files = 0;
  for (const char* part : {"src", "tests", "bench", "tools"}) {
    ASSERT_TRUE(fs::is_directory(top / part)) << top / part;
    for (const auto& entry : fs::recursive_directory_iterator(top / part)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      auto more = checkFile(entry.path(), fs::relative(entry.path(), top).generic_string(), used);
      found.insert(found.end(), more.begin(), more.end());
      ++files;
    }
  }
  EXPECT_GT(files, 0);
  for (const Violation& v : found) ADD_FAILURE() << v.where << ": " << v.what;
  // A listed look-up that no include needs any more goes from the list.
  for (const auto& lookUp : kInstanceLookUps)
    if (!used.count(lookUp)) ADD_FAILURE() << "stale instance look-up: " << lookUp.first << " -> " << lookUp.second;
}

}  // namespace
