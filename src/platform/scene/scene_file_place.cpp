#include "platform/scene/scene_file_place.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

// A scene file may place other scene files: an entry { "scene": FILE } of its "templates" list
// stands for FILE's templates, one of its "objects" list for FILE's objects (FILE's templates
// then join the placing file's). The result reads as one file, so the checker and the builder
// see no difference; only errors are told back to the file and entry they came from.
namespace engine::scene_file {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Lists {
  std::vector<Json> templates, objects;
  std::vector<Origin> templateOrigins, objectOrigins;
};

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

/// Where the text opens its (kMaxJsonDepth + 1)th nested list or object, as "line L, column C";
/// nothing when it stays shallower. Looked at before parsing, so that no deep tree is ever made.
std::optional<std::string> tooDeep(std::string_view text) {
  int depth = 0, line = 1, column = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return "line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if (c == ']' || c == '}') {
      --depth;  // unbalanced text is the parser's to report
    }
  }
  return std::nullopt;
}

class Placer {
 public:
  std::optional<SceneFileError> error;

  /// Adds the entries of `root`, the text of `file`, to `out`; false once `error` is set. The
  /// placing file's own lists are left to the checker when they are not lists.
  /// Moves the entries out of `root`'s lists: a city's objects are not copied.
  bool expand(Json& root, const std::string& file, Lists& out, bool placed) {
    if (placed && !wellFormed(root, file)) return false;
    std::vector<Json> late;  // templates of the files placed among the objects
    std::vector<Origin> lateOrigins;
    for (bool templates : {true, false}) {
      const char* key = templates ? "templates" : "objects";
      auto list = root.find(key);
      if (list == root.end() || !list->is_array()) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        Json& entry = (*list)[i];
        std::string at = std::string("/") + key + "/" + std::to_string(i);
        auto& entries = templates ? out.templates : out.objects;
        auto& origins = templates ? out.templateOrigins : out.objectOrigins;
        if (!entry.is_object() || !entry.contains("scene")) {
          entries.push_back(std::move(entry));
          origins.push_back({file, at});
          continue;
        }
        Lists sub;
        if (!place(entry, file, at, sub)) return false;
        if (templates && !sub.objects.empty())
          return fail(file, at + "/scene", "a file placed among templates may hold only templates, and " +
                                               inQuotes(entry["scene"].get<std::string>()) + " holds objects");
        std::move(sub.templates.begin(), sub.templates.end(), std::back_inserter(templates ? entries : late));
        std::move(sub.templateOrigins.begin(), sub.templateOrigins.end(),
                  std::back_inserter(templates ? origins : lateOrigins));
        std::move(sub.objects.begin(), sub.objects.end(), std::back_inserter(out.objects));
        std::move(sub.objectOrigins.begin(), sub.objectOrigins.end(), std::back_inserter(out.objectOrigins));
      }
    }
    std::move(late.begin(), late.end(), std::back_inserter(out.templates));
    std::move(lateOrigins.begin(), lateOrigins.end(), std::back_inserter(out.templateOrigins));
    return true;
  }

  void enter(const std::string& file) { chain_.push_back(canonical(file)); }

 private:
  bool fail(const std::string& file, std::string entry, std::string problem) {
    error = SceneFileError{file, std::move(entry), std::move(problem)};
    return false;
  }

  static fs::path canonical(const fs::path& path) {
    std::error_code ignored;
    fs::path c = fs::weakly_canonical(path, ignored);
    return c.empty() ? path.lexically_normal() : c;
  }

  /// A placed file has nothing but a version and the two lists.
  bool wellFormed(const Json& root, const std::string& file) {
    if (!root.is_object()) return fail(file, "", "expected an object at the top");
    for (const auto& [key, value] : root.items())
      if (key != "version" && key != "templates" && key != "objects") return fail(file, "/" + key, "unknown key " + inQuotes(key));
    auto version = root.find("version");
    if (version == root.end()) return fail(file, "", "missing \"version\"");
    if (!version->is_number_integer() || version->get<int64_t>() != kSceneFileVersion)
      return fail(file, "/version", "version " + version->dump() + " is not supported (this build reads " +
                                        std::to_string(kSceneFileVersion) + ")");
    for (const char* key : {"templates", "objects"})
      if (root.contains(key) && !root[key].is_array()) return fail(file, std::string("/") + key, "expected a list of objects");
    return true;
  }

  /// Reads the file that `entry` places and expands it into `out`.
  bool place(const Json& entry, const std::string& file, const std::string& at, Lists& out) {
    if (entry.size() != 1) return fail(file, at, "a placement takes only \"scene\"");
    const Json& name = entry["scene"];
    if (!name.is_string() || name.get<std::string>().empty())
      return fail(file, at + "/scene", "expected the name of a scene file");
    if (static_cast<int>(chain_.size()) > kMaxScenePlacementDepth)
      return fail(file, at + "/scene", "scene files placed more than " + std::to_string(kMaxScenePlacementDepth) + " deep");
    std::string path = (fs::path(file).parent_path() / name.get<std::string>()).string();
    fs::path key = canonical(path);
    for (const fs::path& open : chain_)
      if (open == key) return fail(file, at + "/scene", inQuotes(name.get<std::string>()) + " places itself in turn: a cycle");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(file, at + "/scene", "cannot open " + inQuotes(path));
    std::ostringstream text;
    text << in.rdbuf();
    Json root;
    if (auto bad = parseJson(text.str(), path, root)) {
      error = std::move(bad);
      return false;
    }
    chain_.push_back(key);
    bool ok = expand(root, path, out, true);
    chain_.pop_back();
    return ok;
  }

  std::vector<fs::path> chain_;  // the files being placed, the first file first
};

}  // namespace

std::optional<SceneFileError> parseJson(std::string_view text, const std::string& file, Json& out) {
  if (auto at = tooDeep(text))
    return SceneFileError{file, {}, "lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep at " + *at};
  try {
    out = Json::parse(text);
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the prefix;
    // a number too large for a double is an out_of_range error of the parser, not a parse_error.
    std::string what = e.what();
    size_t close = what.find("] ");
    return SceneFileError{file, {}, "malformed JSON: " + (close == std::string::npos ? what : what.substr(close + 2))};
  }
  return std::nullopt;
}

std::optional<SceneFileError> placeScenes(Json& root, const std::string& file, Placed& placed) {
  if (!root.is_object()) return std::nullopt;  // the checker names the fault
  Placer placer;
  placer.enter(file);
  Lists lists;
  if (!placer.expand(root, file, lists, false)) return placer.error;
  // Files placed among the objects may bring templates to a file that has none of its own.
  if (!lists.templates.empty() && !root.contains("templates")) root["templates"] = Json::array();
  for (const char* key : {"templates", "objects"}) {
    auto list = root.find(key);
    if (list == root.end() || !list->is_array()) continue;
    *list = Json(key[0] == 't' ? std::move(lists.templates) : std::move(lists.objects));
  }
  placed.templates = std::move(lists.templateOrigins);
  placed.objects = std::move(lists.objectOrigins);
  return std::nullopt;
}

SceneFileError Placed::where(const std::string& file, const std::string& entry, std::string problem) const {
  for (bool templates : {true, false}) {
    std::string_view list = templates ? "/templates/" : "/objects/";
    if (!entry.starts_with(list)) continue;
    size_t end = entry.find('/', list.size());
    size_t index = std::stoul(entry.substr(list.size(), end - list.size()));
    const std::vector<Origin>& origins = templates ? this->templates : objects;
    if (index >= origins.size()) break;
    const Origin& o = origins[index];
    return {o.file, o.entry + (end == std::string::npos ? "" : entry.substr(end)), std::move(problem)};
  }
  return {file, entry, std::move(problem)};
}

}  // namespace engine::scene_file
