// The include lines of src/ against the layers: game folders include only platform/ and each
// other; platform/ only itself; render/ only platform/ and itself; content/ the game and
// platform/; app/ anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These folders form one group whose members may include one another. A new game folder has to be
// added here, or its own includes are reported as coming from an unknown folder.
const std::set<std::string> kGameFolders = {"state", "level", "animal", "city", "menus", "audio", "ads"};

bool isGame(const std::string& folder) { return kGameFolders.count(folder) > 0; }

/// Whether code in src/<from>/ may include a header of src/<to>/; nullopt for a folder the
/// rule does not know.
std::optional<bool> mayInclude(const std::string& from, const std::string& to) {
  // The test on `from` decides the result: app may include anything, even a folder not listed. An
  // unknown `to` from another known folder is plainly false, and nullopt comes back only when
  // `from` itself is unknown.
  if (from == "app") return true;
  if (from == "platform") return to == "platform";
  if (from == "render") return to == "platform" || to == "render";
  if (from == "content") return to == "content" || to == "platform" || isGame(to);
  if (isGame(from)) return to == "platform" || isGame(to);
  return std::nullopt;
}

// One broken include, ready to be printed as "where: what".
struct Violation {
  std::string where;  // file:line
  std::string what;
};

/// Every quoted include in the file that breaks the rule, with its line number.
std::vector<Violation> checkFile(const fs::path& file, const std::string& folder, const std::string& shownAs) {
  // The # must be the first thing on the line apart from blanks, so an include behind // does not
  // count, and includes in angle brackets do not match. The pattern is static so that it is built
  // once for all files.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Violation> out;
  std::ifstream in(file);
  std::string line;
  // The line number goes up in the loop header, so lines skipped by `continue` are counted too.
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    std::string target = m[1];
    auto slash = target.find('/');
    // A name without a slash belongs to the including file's own folder: "local.h" in render/ is
    // checked as render to render and allowed. Otherwise the part before the first slash decides,
    // so "content/ui.h" is checked against content.
    std::string to = slash == std::string::npos ? folder : target.substr(0, slash);
    std::optional<bool> ok = mayInclude(folder, to);
    std::string where = shownAs + ":" + std::to_string(number);
    if (!ok) out.push_back({where, "src/" + folder + "/ is a folder the include rule does not know"});
    else if (!*ok) out.push_back({where, folder + "/ may not include \"" + target + "\""});
  }
  return out;
}

TEST(IncludeRule, KnowsWhichFolderMayIncludeWhich) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"menus", "platform", true}, {"menus", "state", true},     {"ads", "audio", true},
      {"level", "content", false}, {"animal", "render", false},  {"city", "app", false},
      {"platform", "platform", true}, {"platform", "state", false}, {"platform", "content", false},
      {"platform", "render", false},  {"render", "platform", true}, {"render", "render", true},
      {"render", "content", false},   {"render", "menus", false},   {"render", "app", false},
      {"content", "menus", true},     {"content", "platform", true}, {"content", "content", true},
      {"content", "render", false},   {"content", "app", false},    {"app", "render", true},
      {"app", "content", true},
  };
  // The arrow message tells which pair failed, since all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(mayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  EXPECT_EQ(mayInclude("tools", "platform"), std::nullopt);
}

TEST(IncludeRule, FindsTheOffendingLine) {
  fs::path dir = fs::path(testing::TempDir()) / "include_rule";
  fs::create_directories(dir);
  fs::path file = dir / "drawer.cpp";
  std::ofstream(file) << "#include \"render/drawer.h\"\n\n#include <vector>\n  #  include \"content/ui.h\"\n"
                         "#include \"local.h\"\n";
  std::vector<Violation> found = checkFile(file, "render", "src/render/drawer.cpp");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].where, "src/render/drawer.cpp:4");
  EXPECT_EQ(found[0].what, "render/ may not include \"content/ui.h\"");
  fs::remove_all(dir);
}

TEST(IncludeRule, EveryIncludeInTheSourcesFollowsTheLayers) {
  const fs::path src = fs::path(STOMPTOWN_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::vector<Violation> found;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    fs::path relative = fs::relative(entry.path(), src);
    // The first path component is the folder, so a file deeper down still counts under its top
    // folder. A file directly in src/ gets ".", which the rule does not know, and each quoted
    // include in it is reported.
    std::string folder = relative.has_parent_path() ? relative.begin()->string() : ".";
    auto more = checkFile(entry.path(), folder, "src/" + relative.generic_string());
    found.insert(found.end(), more.begin(), more.end());
    ++files;
  }
  // Without this an empty source tree would pass with nothing checked.
  EXPECT_GT(files, 0);
  // All violations are reported in one run instead of stopping at the first.
  for (const Violation& v : found) ADD_FAILURE() << v.where << ": " << v.what;
}

}  // namespace
