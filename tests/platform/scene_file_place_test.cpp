/*
 * Checks scene files that place other scene files. Each test writes a small set of JSON files into
 * a temporary folder, loads the top one into a new world and compares either the resulting objects
 * and their order or the single error line. Placed entries have to end up where the placement
 * stood, as though written there. Any fault, in the top file or in one it places, refuses the
 * whole load and leaves the world without objects. The last test does the same for a list of
 * object paths that must exist after loading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/scene_file.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using engine::GameObject;
using testing_support::makeWorld;
using testing_support::TempDir;

namespace {

/// Writes each (name, text) into `dir`.
void write(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [name, text] : files) {
    // An output stream does not create folders, so names such as "shared/fx.json" need theirs made
    // first; a folder that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test loads it.
    std::ofstream(dir.file(name)) << text;
  }
}

std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name);
  return out;
}

TEST(ScenePlacement, PlacedTemplatesAndObjectsLoadInPlaceAsIfWrittenThere) {
  TempDir dir("placement");
  // "more.json" is named from within shared/fx.json and found beside it, so a placement is
  // resolved against the folder of the file that holds it. yard.json uses "Spark" without
  // declaring it, relying on main.json having brought that template in.
  write(dir, {{"shared/fx.json", R"({"version": 1, "templates": [{"name": "Spark"}, {"scene": "more.json"}]})"},
              {"shared/more.json", R"({"version": 1, "templates": [{"name": "Smoke"}]})"},
              {"yard.json", R"({"version": 1, "templates": [{"name": "Wreck"}],
                                 "objects": [{"name": "Shed"}, {"template": "Spark", "name": "Lit"}]})"},
              {"main.json", R"({"version": 1,
                 "templates": [{"name": "First"}, {"scene": "shared/fx.json"}, {"name": "Last"}],
                 "objects": [{"name": "Gate"}, {"scene": "yard.json"}, {"template": "Smoke", "position": [1, 2, 3]},
                             {"template": "Wreck"}]})"}});
  auto world = makeWorld();
  engine::SceneFileLoad load = engine::loadSceneFile(*world, dir.file("main.json"));
  ASSERT_TRUE(load.ok()) << load.error->line();
  // Templates in the order written, nested placements where they stand, then those the placed
  // objects brought; objects likewise.
  EXPECT_EQ(names(world->find("Templates", true)->children()),
            (std::vector<std::string>{"First", "Spark", "Smoke", "Last", "Wreck"}));
  // "Templates" is the root that holds the templates. Gate is followed by yard.json's Shed and
  // Lit, which stand in for its placement, and then by main.json's last two; a copy without a name
  // of its own takes its template's.
  EXPECT_EQ(names(load.roots), (std::vector<std::string>{"Templates", "Gate", "Shed", "Lit", "Smoke", "Wreck"}));
  EXPECT_EQ(world->find("Smoke")->transform().position(), (engine::Vec3{1, 2, 3}));
  EXPECT_NE(engine::sceneTemplates(*world).find("Smoke"), nullptr);
}

// One faulty set of files and the exact line that loading its main.json must give.
struct BadPlacement {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // main.json first
  std::string error;                                        // DIR stands for the folder
};

/// A file that places f`next`.json.
std::string placing(int next) { return R"({"version": 1, "templates": [{"scene": "f)" + std::to_string(next) + R"(.json"}]})"; }

TEST(ScenePlacement, BadPlacementsGiveOneLineNamingTheFileAndTheEntry) {
  std::vector<std::pair<std::string, std::string>> deep;
  // With a limit of 8 this writes main.json and f1 to f9, each placing the next. f8 is the eighth
  // placement down, so its own entry for f9 is the first one too many. f9 is written too, so a
  // missing file cannot be the cause. The expected text below spells out f8 and 8, so it has to
  // change along with the limit.
  for (int i = 0; i <= engine::kMaxScenePlacementDepth + 1; ++i)
    deep.emplace_back(i == 0 ? "main.json" : "f" + std::to_string(i) + ".json", placing(i + 1));
  // The file named is the one holding the faulty entry: a cycle is reported where it closes, a
  // missing file where it is placed, and a bad component in the placed file itself. "../main.json"
  // counts as the file already being loaded although it is spelled differently. The placement with
  // an extra "name" is refused for its shape even though no b.json was written for that case.
  const BadPlacement cases[] = {
      {"a file placing itself", {{"main.json", R"({"version": 1, "objects": [{"name": "A"}, {"scene": "main.json"}]})"}},
       "DIR/main.json: /objects/1/scene: 'main.json' places itself in turn: a cycle"},
      {"a cycle through another file",
       {{"main.json", R"({"version": 1, "templates": [{"scene": "sub/b.json"}]})"},
        {"sub/b.json", R"({"version": 1, "templates": [{"name": "B"}, {"scene": "../main.json"}]})"}},
       "DIR/sub/b.json: /templates/1/scene: '../main.json' places itself in turn: a cycle"},
      {"too deep", deep, "DIR/f8.json: /templates/0/scene: scene files placed more than 8 deep"},
      {"a missing file", {{"main.json", R"({"version": 1, "objects": [{"scene": "gone.json"}]})"}},
       "DIR/main.json: /objects/0/scene: cannot open 'DIR/gone.json'"},
      {"a fault inside the placed file",
       {{"main.json", R"({"version": 1, "templates": [{"name": "A"}, {"scene": "b.json"}]})"},
        {"b.json", R"({"version": 1, "templates": [{"name": "B"}, {"name": "C", "components": [{"class": "Nope"}]}]})"}},
       "DIR/b.json: /templates/1/components/0/class: unknown class 'Nope'"},
      {"a template name twice across files",
       {{"main.json", R"({"version": 1, "templates": [{"name": "B"}, {"scene": "b.json"}]})"},
        {"b.json", R"({"version": 1, "templates": [{"name": "B"}]})"}},
       "DIR/b.json: /templates/0: a second template called 'B'"},
      {"malformed placed file", {{"main.json", R"({"version": 1, "objects": [{"scene": "b.json"}]})"}, {"b.json", "{"}},
       "DIR/b.json: malformed JSON: parse error at line 1, column 2: syntax error while parsing object key - unexpected "
       "end of input; expected string literal"},
      {"placed file of another version",
       {{"main.json", R"({"version": 1, "objects": [{"scene": "b.json"}]})"}, {"b.json", R"({"version": 2})"}},
       "DIR/b.json: /version: version 2 is not supported (this build reads 1)"},
      {"objects placed among templates",
       {{"main.json", R"({"version": 1, "templates": [{"scene": "b.json"}]})"},
        {"b.json", R"({"version": 1, "objects": [{"name": "X"}]})"}},
       "DIR/main.json: /templates/0/scene: a file placed among templates may hold only templates, and 'b.json' holds "
       "objects"},
      {"a placement with more", {{"main.json", R"({"version": 1, "objects": [{"scene": "b.json", "name": "X"}]})"}},
       "DIR/main.json: /objects/0: a placement takes only \"scene\""},
      {"a placement naming no file", {{"main.json", R"({"version": 1, "objects": [{"scene": 3}]})"}},
       "DIR/main.json: /objects/0/scene: expected the name of a scene file"},
  };
  for (const BadPlacement& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("placement");
    write(dir, c.files);
    auto world = makeWorld();
    engine::SceneFileLoad load = engine::loadSceneFile(*world, dir.file("main.json"));
    ASSERT_FALSE(load.ok());
    std::string expected = c.error;
    // Repeats until no DIR is left, because a line can hold two: the missing-file case names both
    // the placing file and the one that cannot be opened.
    for (size_t at; (at = expected.find("DIR")) != std::string::npos;) expected.replace(at, 3, dir.path().string());
    EXPECT_EQ(load.error->line(), expected);
    // Holds even where good entries come before the fault, such as object "A" ahead of the file
    // that places itself.
    EXPECT_TRUE(world->roots().empty());
  }
}

TEST(SceneLookups, AFileWithoutALookedUpPathIsRefusedNamingThePath) {
  TempDir dir("lookups");
  write(dir, {{"city.json", R"({"version": 1, "templates": [{"name": "Frame", "children": [{"name": "Head"}]}],
                                "objects": [{"name": "Stands", "children": [{"name": "Dino"}]}, {"scene": "more.json"}]})"},
              {"more.json", R"({"version": 1, "objects": [{"name": "Targets", "children": [{"name": "Group0"}]}]})"}});
  struct Case {
    std::vector<std::string> paths;
    std::string missing;  // empty: loads
  };
  // The first case finds paths in the file's own objects, in a placed file and below a template,
  // so the check covers the finished scene and not just the top file. In the second, "Stands/Dino"
  // exists and "Stands/Gorilla" does not, and the error names the one that is missing.
  const Case cases[] = {
      {{"Stands/Dino", "Targets/Group0", "Templates/Frame/Head"}, ""},
      {{"Stands/Dino", "Stands/Gorilla"}, "Stands/Gorilla"},
      {{"Targets/Group1"}, "Targets/Group1"},
      {{"Templates/Frame/Tail"}, "Templates/Frame/Tail"},
  };
  for (const Case& c : cases) {
    auto world = makeWorld();
    engine::SceneFileLoad load = engine::loadSceneFile(*world, dir.file("city.json"), c.paths);
    if (c.missing.empty()) {
      EXPECT_TRUE(load.ok()) << load.error->line();
      continue;
    }
    ASSERT_FALSE(load.ok()) << c.missing;
    // A missing path has no entry to point at, so the line names the loaded file and the path
    // alone.
    EXPECT_EQ(load.error->line(), dir.file("city.json") + ": no object '" + c.missing + "', which the game looks up");
    // The files themselves are sound here, yet a missing path still undoes the whole load.
    EXPECT_TRUE(world->roots().empty());
  }
}

}  // namespace
