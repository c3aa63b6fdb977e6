/*
 * Loads scenes written as JSON into fresh worlds and checks both outcomes: a bad file gives one
 * exact error line and no objects, while a good one gives objects with their values, references,
 * bindings and templates in place. SceneProbe is the component under observation: files set its
 * fields, buttons call its operations, and the tests read the results back from it. Helpers
 * assemble the JSON text, so a table entry can show little more than its fault and a size limit
 * can be crossed by exactly one. Worlds are made anew for each test, but the mesh library is
 * global and shared by them.
 */
#include "platform/scene/scene_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/camera.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/class_info.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/rigidbody.h"
#include "support/test_world.h"

using engine::GameObject;
using testing_support::makeWorld;
using testing_support::run;

namespace {

// A component with one field of every kind a file can set, and operations to bind.
class SceneProbe : public engine::Component {
 public:
  // Accepts {"object": path} for something in the same file or {"template": name} for a template;
  // an unknown path or name makes the load fail.
  engine::Ref<GameObject> target;
  // A component reference needs both the object and the class on it, as in {"object": "Eye",
  // "component": "Camera"}. Naming a Rigidbody here is refused because it does not fit the field's
  // type.
  engine::Ref<engine::Camera> camera;
  // Set by the file and then changed by hit and add, so its value shows that bindings ran. As an
  // int it refuses 1.5, where speed takes 2.5.
  int hits = 0;
  float speed = 0;
  std::string label;
  engine::Vec3 offset;
  bool armed = false;
  // The file must give a list even for a single reference, and the order of its entries is kept.
  std::vector<engine::Ref<GameObject>> marks;
  std::vector<engine::Ref<engine::Camera>> eyes;
  // Not registered as a field below, so a file cannot set it: true can only mean that awake ran.
  bool woke = false;

  void awake() override { woke = true; }
  void hit() { ++hits; }
  // A binding has to supply the int as its "argument"; a string such as "two" is refused while the
  // file loads, before any click.
  void add(int n) { hits += n; }
};

// Built at namespace scope, so no test has to register the class itself. The strings are the names
// that files must use, and case counts: "speed" is a field, "Speed" is reported as unknown.
const engine::Registration<SceneProbe> kProbe([] {
  return engine::ClassBuilder<SceneProbe>("SceneProbe")
      .field("target", &SceneProbe::target)
      .field("camera", &SceneProbe::camera)
      .field("hits", &SceneProbe::hits)
      .field("speed", &SceneProbe::speed)
      .field("label", &SceneProbe::label)
      .field("offset", &SceneProbe::offset)
      .field("armed", &SceneProbe::armed)
      .field("marks", &SceneProbe::marks)
      .field("eyes", &SceneProbe::eyes)
      .op("hit", &SceneProbe::hit)
      .op("add", &SceneProbe::add)
      .build();
});

// Needed before kGoodFile is loaded, since its Hand object names test.cube and an unknown mesh
// name fails the whole load. Each test that loads that file calls this itself, so none relies on
// another having run first.
void defineTestMesh() {
  engine::MeshBuilder b("test.cube");
  b.box({0, 0.5f, 0}, engine::Vec3::one(), engine::Color::white());
  engine::MeshLibrary::global().put("test.cube", b.share());
}

// A good first object, so that every bad file below fails after something could have been made.
std::string file(const std::string& objects) {
  // The caller's text lands inside the "objects" list after Fine, which is why the expected paths
  // start at /objects/1. It must be one or more complete JSON objects, without the list's own
  // brackets.
  return R"({"version": 1, "objects": [{"name": "Fine", "components": [{"class": "Camera"}]}, )" +
         objects + "]}";
}

// One row of a table: what labels the row in a failure message, text is the whole JSON, and error
// is the whole expected line, including the file name in front.
struct BadFile {
  const char* what;
  std::string text;
  std::string error;
};

TEST(SceneFileErrors, EachBadFileGivesOneLineNamingTheEntryAndLeavesTheWorldClean) {
  // With test.cube in the library, the row asking for "test.cub" shows that a nearly right name is
  // still an unknown one.
  defineTestMesh();
  // The paths count from zero and name the exact entry at fault, so a fault in the second
  // component of the second object reads /objects/1/components/1. Rows that do not use file() need
  // control of the top level, such as the version or the templates.
  const BadFile cases[] = {
      {"unknown class", file(R"({"name": "A", "components": [{"class": "Nope"}]})"),
       "bad.json: /objects/1/components/0/class: unknown class 'Nope'"},
      {"unknown field", file(R"({"name": "A", "components": [{"class": "SceneProbe", "fields": {"Speed": 1}}]})"),
       "bad.json: /objects/1/components/0/fields/Speed: unknown field 'Speed' of class 'SceneProbe'"},
      {"wrong type", file(R"({"name": "A", "components": [{"class": "SceneProbe", "fields": {"speed": "fast"}}]})"),
       "bad.json: /objects/1/components/0/fields/speed: expected a number, got a string"},
      {"float for an int", file(R"({"name": "A", "components": [{"class": "SceneProbe", "fields": {"hits": 1.5}}]})"),
       "bad.json: /objects/1/components/0/fields/hits: expected an int, got a number"},
      {"short vector", file(R"({"name": "A", "position": [1, 2]})"),
       "bad.json: /objects/1/position: expected a vector [x, y, z], got a list"},
      {"unknown object reference",
       file(R"({"name": "A", "components": [{"class": "SceneProbe", "fields": {"target": {"object": "Fine/Gone"}}}]})"),
       "bad.json: /objects/1/components/0/fields/target/object: unknown reference: no object 'Fine/Gone' in this file"},
      {"unknown component reference",
       file(R"({"name": "A", "components": [{"class": "SceneProbe",
                 "fields": {"camera": {"object": "A", "component": "Camera"}}}]})"),
       "bad.json: /objects/1/components/0/fields/camera/component: unknown reference: 'A' has no Camera"},
      {"component of the wrong class",
       file(R"({"name": "A", "components": [{"class": "Rigidbody"}, {"class": "SceneProbe",
                 "fields": {"camera": {"object": "A", "component": "Rigidbody"}}}]})"),
       "bad.json: /objects/1/components/1/fields/camera: a Rigidbody does not fit field 'camera'"},
      {"unknown template copy", file(R"({"template": "Ghost"})"),
       "bad.json: /objects/1/template: unknown template 'Ghost'"},
      {"unknown template reference",
       file(R"({"name": "A", "components": [{"class": "SceneProbe", "fields": {"target": {"template": "Ghost"}}}]})"),
       "bad.json: /objects/1/components/0/fields/target/template: unknown template 'Ghost'"},
      {"unknown mesh", file(R"({"name": "A", "components": [{"class": "MeshRenderer", "fields": {"meshName": "test.cub"}}]})"),
       "bad.json: /objects/1/components/0/fields/meshName: unknown mesh 'test.cub'"},
      {"misspelt key", file(R"({"name": "A", "positon": [0, 0, 0]})"), "bad.json: /objects/1/positon: unknown key 'positon'"},
      {"button bound to a missing operation",
       file(R"({"name": "B", "components": [{"class": "Button",
                 "onClick": [{"target": "Fine", "class": "Camera", "operation": "shoot"}]}]})"),
       "bad.json: /objects/1/components/0/onClick/0/operation: class 'Camera' has no operation 'shoot'"},
      {"binding argument of the wrong type",
       file(R"({"name": "B", "components": [{"class": "SceneProbe"}, {"class": "Button",
                 "onClick": [{"target": "B", "class": "SceneProbe", "operation": "add", "argument": "two"}]}]})"),
       "bad.json: /objects/1/components/1/onClick/0/argument: expected an int, got a string"},
      {"onClick on something else", file(R"({"name": "B", "components": [{"class": "Camera", "onClick": []}]})"),
       "bad.json: /objects/1/components/0/onClick: only a Button takes onClick"},
      {"two templates of one name", R"({"version": 1, "templates": [{"name": "T"}, {"name": "T"}]})",
       "bad.json: /templates/1: a second template called 'T'"},
      {"template referring to the scene",
       R"({"version": 1, "templates": [{"name": "T", "components": [{"class": "SceneProbe",
            "fields": {"target": {"object": "Fine"}}}]}], "objects": [{"name": "Fine"}]})",
       "bad.json: /templates/0/components/0/fields/target/object: a template may refer only to templates, not to 'Fine'"},
      {"bad version", R"({"version": 2, "objects": []})", "bad.json: /version: version 2 is not supported (this build reads 1)"},
      {"no version", R"({"objects": []})", "bad.json: missing \"version\""},
      {"malformed JSON", "{\"version\": 1,\n \"objects\": [}",
       "bad.json: malformed JSON: parse error at line 2, column 14: syntax error while parsing value - unexpected '}'; "
       "expected '[', '{', or a literal"},
      {"a number too large", R"({"version": 1, "objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       "bad.json: malformed JSON: number overflow parsing '1e999'"},
      {"a line break in a name", R"({"version": 1, "objects": [{"name": "A", "na\nme": 1}]})",
       "bad.json: /objects/0/na\\nme: unknown key 'na\\nme'"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so that objects left by one failed load could not be blamed on the
    // next.
    auto world = makeWorld();
    // The last argument is only the name put in front of messages; the JSON comes from the string,
    // and no bad.json has to exist.
    engine::SceneFileLoad load = engine::loadSceneText(*world, c.text, "bad.json");
    // ASSERT rather than EXPECT because load.error is dereferenced next. It leaves the test
    // function, so the rows after a failing one are not tried.
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error->line(), c.error);
    // Guards the table itself: a key holding a real line break, as in the last row, must be
    // expected in its escaped form.
    EXPECT_EQ(c.error.find('\n'), std::string::npos);
    EXPECT_TRUE(load.roots.empty());
    EXPECT_TRUE(world->roots().empty());
    // The same line also goes to the world's log, with "scene: " in front.
    EXPECT_TRUE(world->log().contains("scene: " + c.error));
    // One frame is run so that an object whose creation was put off until the next update would
    // show up too.
    run(*world, 1);
    EXPECT_TRUE(world->roots().empty());
  }
}

TEST(SceneFileLoading, ListsOfReferencesTakeObjectsTemplatesAndComponentsInOrder) {
  auto world = makeWorld();
  const std::string text = R"({"version": 1, "templates": [{"name": "T"}], "objects": [
      {"name": "A", "components": [{"class": "Camera"}]}, {"name": "B", "children": [{"name": "C"}]},
      {"name": "P", "components": [{"class": "SceneProbe", "fields": {
        "marks": [{"object": "B/C"}, {"template": "T"}, {"object": "A"}],
        "eyes": [{"object": "A", "component": "Camera"}]}}]}]})";
  engine::SceneFileLoad load = engine::loadSceneText(*world, text, "lists.json");
  ASSERT_TRUE(load.ok()) << load.error->line();
  auto* probe = world->find("P")->getComponent<SceneProbe>();
  ASSERT_EQ(probe->marks.size(), 3u);
  // Paths run through children with slashes, so C is reached as B/C.
  EXPECT_EQ(probe->marks[0].get(), world->find("B/C"));
  // A template entry yields the world's stored original; no copy is made for the list.
  EXPECT_EQ(probe->marks[1].get(), engine::sceneTemplates(*world).find("T"));
  EXPECT_EQ(probe->marks[2].get(), world->find("A"));
  ASSERT_EQ(probe->eyes.size(), 1u);
  EXPECT_EQ(probe->eyes[0].get(), world->find("A")->getComponent<engine::Camera>());

  // Faults inside a list: the path gains the index of the entry, so the second mark is reported as
  // marks/1.
  const BadFile cases[] = {
      {"one reference for a list", file(R"({"name": "P", "components": [{"class": "SceneProbe",
                 "fields": {"marks": {"object": "Fine"}}}]})"),
       "bad.json: /objects/1/components/0/fields/marks: expected a list of references, got an object"},
      {"unknown entry", file(R"({"name": "P", "components": [{"class": "SceneProbe",
                 "fields": {"marks": [{"object": "Fine"}, {"object": "Gone"}]}}]})"),
       "bad.json: /objects/1/components/0/fields/marks/1/object: unknown reference: no object 'Gone' in this file"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // The outer world already holds A, B and P, so the check for no roots needs one of its own.
    auto clean = makeWorld();
    engine::SceneFileLoad bad = engine::loadSceneText(*clean, c.text, "bad.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error->line(), c.error);
    EXPECT_TRUE(clean->roots().empty());
  }
}

// Objects called N nested `depth` deep, each in the children of the one before.
std::string nested(int depth) {
  std::string open, close;
  // Each level opens one object and one list, so a chain of n objects reaches 2n + 2 levels of
  // JSON, counting the outermost object and its "objects" list. At 33 objects that is 68, below
  // the limit of 128 on brackets, so the limit of 32 on objects is the one reported.
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return R"({"version": 1, "objects": [)" + open + close + "]}";
}

// The file of `count` bare objects at the top.
std::string flat(int count) {
  std::string s = R"({"version": 1, "objects": [)";
  // The comma goes before each entry but the first, because JSON allows none at the end.
  for (int i = 0; i < count; ++i) s += i ? R"(, {"name": "A"})" : R"({"name": "A"})";
  return s + "]}";
}

// A template of `parts` children and `count` copies of it.
std::string copies(int parts, int count) {
  // The file stays small while the number of objects it asks for is the product: 1000 parts and
  // 100 copies ask for more than 100,000 objects from only 100 entries.
  std::string s = R"({"version": 1, "templates": [{"name": "T", "children": [)";
  for (int i = 0; i < parts; ++i) s += i ? R"(, {"name": "P"})" : R"({"name": "P"})";
  s += R"(]}], "objects": [)";
  for (int i = 0; i < count; ++i) s += i ? R"(, {"template": "T"})" : R"({"template": "T"})";
  return s + "]}";
}

// The path by which an error names the object at the given depth in a nested file, counting from
// 1: depth 1 is /objects/0 and depth 3 is /objects/0/children/0/children/0.
std::string childPath(int depth) {
  std::string at = "/objects/0";
  for (int i = 1; i < depth; ++i) at += "/children/0";
  return at;
}

TEST(SceneFileErrors, DeepOrHugeFilesAreRefusedWithOneLineBeforeAnythingIsMade) {
  // 200 lists exceed the limit of 128 by themselves. In the row below, six brackets are already
  // open and the text before the value is 101 characters long, so the 129th open bracket is the
  // 123rd of these, at column 101 + 123 = 224.
  const std::string deepValue = std::string(200, '[') + std::string(200, ']');
  // In the last row the template's own 1,001 objects count as well: with 98 copies the total is 99
  // x 1,001 = 99,099, and the copy at index 98 would bring it to 100,100. Indices start at zero,
  // so in the flat file the first object over the limit is /objects/100000.
  const BadFile cases[] = {
      {"objects one deeper than the limit", nested(engine::kMaxSceneFileDepth + 1),
       "bad.json: " + childPath(engine::kMaxSceneFileDepth + 1) + ": objects nested more than 32 deep"},
      {"lists nested deep in a value",
       R"({"version": 1, "objects": [{"name": "A", "components": [{"class": "SceneProbe", "fields": {"offset": )" +
           deepValue + "}}]}]}",
       "bad.json: lists and objects nested more than 128 deep at line 1, column 224"},
      {"brackets inside a text do not count",  // the deep value is a name here: only the next fault shows
       R"({"version": 1, "objects": [{"name": ")" + deepValue + R"(", "layer": 40}]})",
       "bad.json: /objects/0/layer: layer 40 is not in 0..31"},
      {"one object more than the limit", flat(engine::kMaxSceneFileObjects + 1),
       "bad.json: /objects/100000: more than 100000 objects in one file"},
      {"copies of a large template", copies(1000, 100),  // each copy makes 1,001 objects
       "bad.json: /objects/98: more than 100000 objects in one file"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = makeWorld();
    engine::SceneFileLoad load = engine::loadSceneText(*world, c.text, "bad.json");
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error->line(), c.error);
    EXPECT_TRUE(world->roots().empty());
  }

  // As deep as the limit allows loads whole.
  auto world = makeWorld();
  engine::SceneFileLoad load = engine::loadSceneText(*world, nested(engine::kMaxSceneFileDepth), "deep.json");
  ASSERT_TRUE(load.ok()) << load.error->line();
  // The path of the innermost object: one N for the root and one more for each further level, 32
  // in all. Finding it shows that nothing was cut off at the limit.
  std::string deepest = "N";
  for (int i = 1; i < engine::kMaxSceneFileDepth; ++i) deepest += "/N";
  EXPECT_NE(world->find(deepest), nullptr);
}

TEST(SceneFileErrors, AFileNestedTwentyThousandDeepIsRefusedNotACrash) {
  // Deeper than any stack takes for a recursion over its objects.
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "stomptown-deep.json").string();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is loaded.
  std::ofstream(path) << nested(20000);
  auto world = makeWorld();
  engine::SceneFileLoad load = engine::loadSceneFile(*world, path);
  // Removed before the first assertion, which could leave the test early and the file behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(load.ok());
  // The opening text takes 27 characters and opens 2 brackets; each object adds 27 characters and
  // 2 brackets. After 63 objects 128 are open at column 64 x 27 = 1728, so the next character is
  // the one refused.
  EXPECT_EQ(load.error->line(), path + ": lists and objects nested more than 128 deep at line 1, column 1729");
  EXPECT_TRUE(world->roots().empty());
}

TEST(SceneFileErrors, AMissingFileIsNamed) {
  auto world = makeWorld();
  // Here the path itself takes the place of the file name in front of the message.
  engine::SceneFileLoad load = engine::loadSceneFile(*world, "/nonexistent/scene.json");
  ASSERT_FALSE(load.ok());
  EXPECT_EQ(load.error->line(), "/nonexistent/scene.json: cannot open the file");
  EXPECT_TRUE(world->roots().empty());
}

// Nested children, every kind of value, references in both directions, a binding, a hidden
// object, and a template that refers to its own part.
const char* kGoodFile = R"({
  "version": 1,
  "templates": [
    {"name": "Spark", "tag": "Fx", "children": [{"name": "Glow", "position": [0, 1, 0]}],
     "components": [{"class": "SceneProbe", "fields": {"target": {"object": "Templates/Spark/Glow"}}}]}
  ],
  "objects": [
    {"name": "Rig", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
       {"class": "SceneProbe", "fields": {"hits": 3, "speed": 2.5, "label": "rig", "offset": [0, 1, 0], "armed": true,
                                          "target": {"object": "Rig/Arm/Hand"},
                                          "camera": {"object": "Eye", "component": "Camera"}}},
       {"class": "Rigidbody", "enabled": false, "fields": {"mass": 80, "isKinematic": true}}],
     "children": [
       {"name": "Arm", "children": [
         {"name": "Hand", "components": [{"class": "MeshRenderer", "fields": {"meshName": "test.cube"}}]}]},
       {"name": "Hidden", "active": false}]},
    {"name": "Eye", "components": [{"class": "Camera", "fields": {"fieldOfView": 50}},
                                   {"class": "SceneProbe", "fields": {"target": {"template": "Spark"}}}]},
    {"name": "Go", "components": [{"class": "Button", "onClick": [
       {"target": "Rig", "class": "SceneProbe", "operation": "hit"},
       {"target": "Rig", "class": "SceneProbe", "operation": "add", "argument": 10}]}]},
    {"template": "Spark", "name": "Placed", "position": [5, 0, 0]}
  ]
})";

TEST(SceneFileLoading, AGoodFileBuildsEveryObjectValueAndReference) {
  defineTestMesh();
  auto world = makeWorld();
  engine::SceneFileLoad load = engine::loadSceneText(*world, kGoodFile, "good.json");
  ASSERT_TRUE(load.ok()) << load.error->line();
  // Templates is an extra root made by the loader to hold the originals. It is inactive, which
  // keeps them hidden, and the file reaches their parts through it, as in Templates/Spark/Glow.
  ASSERT_EQ(load.roots.size(), 5u);  // Templates, Rig, Eye, Go, Placed
  EXPECT_EQ(load.roots[0]->name, "Templates");
  EXPECT_FALSE(load.roots[0]->activeSelf());

  GameObject* rig = world->find("Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->tag, "Player");
  EXPECT_EQ(rig->layer, 9);
  EXPECT_EQ(rig->transform().localPosition(), (engine::Vec3{1, 2, 3}));
  EXPECT_NEAR(rig->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(rig->transform().localScale(), (engine::Vec3{2, 2, 2}));
  auto* probe = rig->getComponent<SceneProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->woke);
  EXPECT_EQ(probe->hits, 3);
  EXPECT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "rig");
  EXPECT_EQ(probe->offset, (engine::Vec3{0, 1, 0}));
  EXPECT_TRUE(probe->armed);
  // Hand and Eye both come later in the file than the probe that refers to them, so a reference
  // cannot depend on its target having been read already.
  EXPECT_EQ(probe->target.get(), world->find("Rig/Arm/Hand"));
  EXPECT_EQ(probe->camera.get(), world->find("Eye")->getComponent<engine::Camera>());
  EXPECT_EQ(world->find("Eye")->getComponent<engine::Camera>()->fieldOfView, 50);
  auto* body = rig->getComponent<engine::Rigidbody>();
  // "enabled" stands beside "fields" in the component's entry, not inside it, because it applies
  // to the component and is not one of its registered fields.
  EXPECT_FALSE(body->enabled());
  EXPECT_EQ(body->mass, 80);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_NE(world->find("Rig/Arm/Hand")->getComponent<engine::MeshRenderer>()->resolve(), nullptr);
  // find passes over inactive objects unless its second argument is true, so both lookups are
  // needed to tell a hidden object from a lost one.
  EXPECT_EQ(world->find("Rig/Hidden"), nullptr);
  EXPECT_NE(world->find("Rig/Hidden", true), nullptr);

  // The binding runs the operations in order with their arguments.
  world->find("Go")->getComponent<engine::Button>()->click();
  // The file sets 3, hit adds 1 and add brings its argument of 10: 3 + 1 + 10 = 14.
  EXPECT_EQ(probe->hits, 14);

  // The file's copy of the template and a reference to the template's original.
  GameObject* placed = world->find("Placed");
  ASSERT_NE(placed, nullptr);
  // The entry gives only a name and a position, which replace the template's own; the tag comes
  // from Spark.
  EXPECT_EQ(placed->tag, "Fx");
  EXPECT_EQ(placed->transform().position(), (engine::Vec3{5, 0, 0}));
  // The template points at the original's Glow, and the copy must point at its own instead, or all
  // copies would share one part.
  EXPECT_EQ(placed->getComponent<SceneProbe>()->target.get(), placed->find("Glow"));
  GameObject* original = engine::sceneTemplates(*world).find("Spark");
  // A {"template": ...} reference leads to the original and not to Placed, although Placed was
  // made from it.
  EXPECT_EQ(world->find("Eye")->getComponent<SceneProbe>()->target.get(), original);
}

TEST(SceneFileLoading, ATemplateSpawnsShownCopiesThatReferToTheirOwnParts) {
  defineTestMesh();
  auto world = makeWorld();
  ASSERT_TRUE(engine::loadSceneText(*world, kGoodFile, "good.json").ok());
  GameObject* a = engine::spawnTemplate(*world, "Spark", {1, 0, 0});
  GameObject* b = engine::spawnTemplate(*world, "Spark", {2, 0, 0});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  run(*world, 1);
  // The originals sit under an inactive root, so a copy has to come out active and awake in its
  // own right, with its target moved to its own Glow.
  for (GameObject* copy : {a, b}) {
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* probe = copy->getComponent<SceneProbe>();
    EXPECT_TRUE(probe->woke);
    EXPECT_EQ(probe->target.get(), copy->find("Glow"));
  }
  EXPECT_EQ(a->transform().position().x, 1);
  EXPECT_EQ(b->transform().position().x, 2);
  // An unknown name gives null and a line in the log, so callers have to check the result.
  EXPECT_EQ(engine::spawnTemplate(*world, "Nothing", {}), nullptr);
  EXPECT_TRUE(world->log().contains("scene: no template called 'Nothing'"));
}

TEST(SceneFileLoading, TemplatesGoWithTheirScene) {
  defineTestMesh();
  // The scene's setup discards the load result, so the first check after loadScene(0) also shows
  // that the file loaded.
  auto world = makeWorld({{"WithTemplates", [](engine::World& w) { engine::loadSceneText(w, kGoodFile, "good.json"); }},
                          {"Empty", [](engine::World&) {}}});
  world->loadScene(0);
  EXPECT_NE(engine::sceneTemplates(*world).find("Spark"), nullptr);
  world->loadScene(1);
  // Changing scene drops the templates, so a scene that wants Spark has to load it again.
  EXPECT_EQ(engine::sceneTemplates(*world).find("Spark"), nullptr);
}

}  // namespace
