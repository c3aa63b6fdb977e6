/*
 * Loads canvas objects from scene text and checks that rectangles, vectors, colours, enums and
 * lists arrive in the component fields. A probe component supplies the list fields, and a
 * registered class table links the names in the text to the members. Values then go the other way,
 * through the table into one-line text, and short scenario strings are parsed and shown again in
 * the same form. Text with a badly shaped value has to give one exact error line and leave the
 * world empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/class_info.h"
#include "platform/scene/scene_file.h"
#include "support/test_world.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using testing_support::makeWorld;

namespace {

// A component with a list of each plain kind a file can fill.
class AreaProbe : public engine::Component {
 public:
  std::vector<Rect> areas;
  std::vector<float> weights;
  std::vector<std::string> labels;
  Vec2 corner;
};

// The names given here are the keys the scene text uses under "fields" and the ones the table
// lookup takes, so renaming one means changing the JSON and the expected errors as well.
const engine::Registration<AreaProbe> kAreaProbe([] {
  return engine::ClassBuilder<AreaProbe>("AreaProbe")
      .field("areas", &AreaProbe::areas)
      .field("weights", &AreaProbe::weights)
      .field("labels", &AreaProbe::labels)
      .field("corner", &AreaProbe::corner)
      .build();
});

// Bar's colour has three numbers and Label's has four, which covers both accepted lengths. Bar's
// place comes from the object's own "position", not from a field of its RectTransform.
const char* kHud = R"({"version": 1, "objects": [
  {"name": "Canvas", "components": [{"class": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortOrder": 2}}],
   "children": [
     {"name": "Bar", "position": [-20, 30, 0], "components": [
       {"class": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0.5], "pivot": [1, 0],
                                             "sizeDelta": [200, 24]}},
       {"class": "Image", "fields": {"color": [0.95, 0.35, 0.15], "fillMethod": "Radial", "fillAmount": 0.5}}]},
     {"name": "Label", "components": [
       {"class": "RectTransform"},
       {"class": "Text", "fields": {"text": "SCORE", "color": [1, 0.85, 0.2, 0.5], "alignment": "TopLeft"}}]},
     {"name": "Go", "components": [{"class": "Image"}, {"class": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1]}}]},
     {"name": "Map", "components": [{"class": "AreaProbe", "fields": {
       "areas": [[0, 0, 10, 5], [-3, 2, 1, 1]], "weights": [1, 2.5], "labels": ["roads", "parks"], "corner": [4, -4]}}]}]}]})";

TEST(SceneFileCanvas, CanvasControlsTakeTheirRectanglesColoursEnumsAndListsFromAFile) {
  auto world = makeWorld();
  engine::SceneFileLoad load = engine::loadSceneText(*world, kHud, "hud.json");
  // The streamed part is evaluated only when the check fails, so `error` is not touched after a
  // good load.
  ASSERT_TRUE(load.ok()) << load.error->line();
  EXPECT_EQ(world->find("Canvas")->getComponent<engine::Canvas>()->sortOrder, 2);

  auto* rect = world->find("Canvas/Bar")->getComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchorMin, (Vec2{1, 0}));
  EXPECT_EQ(rect->anchorMax, (Vec2{1, 0.5f}));
  EXPECT_EQ(rect->pivot, (Vec2{1, 0}));
  EXPECT_EQ(rect->sizeDelta, (Vec2{200, 24}));
  // Taken from the object's "position" [-20, 30, 0]: x and y become the anchored position.
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{-20, 30}));
  auto* bar = world->find("Canvas/Bar")->getComponent<engine::Image>();
  EXPECT_EQ(bar->color, (Color{0.95f, 0.35f, 0.15f, 1}));  // alpha left out: opaque
  EXPECT_EQ(bar->fillMethod, engine::FillMethod::Radial);
  EXPECT_EQ(bar->fillAmount(), 0.5f);

  auto* label = world->find("Canvas/Label")->getComponent<engine::Text>();
  EXPECT_EQ(label->color, (Color{1, 0.85f, 0.2f, 0.5f}));
  EXPECT_EQ(label->alignment, engine::TextAlign::TopLeft);
  EXPECT_EQ(world->find("Canvas/Go")->getComponent<engine::Button>()->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));

  auto* probe = world->find("Canvas/Map")->getComponent<AreaProbe>();
  EXPECT_EQ(probe->areas, (std::vector<Rect>{{0, 0, 10, 5}, {-3, 2, 1, 1}}));
  EXPECT_EQ(probe->weights, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(probe->labels, (std::vector<std::string>{"roads", "parks"}));
  EXPECT_EQ(probe->corner, (Vec2{4, -4}));

  // The table shows the new kinds as one line each, as the dump and the scenarios read them.
  const engine::ClassInfo* info = engine::ClassRegistry::get().byName("AreaProbe");
  // Each rectangle is shown in round brackets and the list in square ones, with whole numbers
  // written without decimals.
  EXPECT_EQ(engine::formatValue(info->field("areas")->get(*probe)), "[(0, 0, 10, 5), (-3, 2, 1, 1)]");
  EXPECT_EQ(engine::formatValue(engine::ClassRegistry::get().byName("Text")->field("alignment")->get(*label)), "TopLeft");
}

TEST(SceneFileCanvas, ValuesOfTheWrongShapeAreOneLineErrors) {
  // Wraps one component in the smallest scene that can hold it, which is why every expected path
  // starts with /objects/0/components/0.
  auto one = [](const std::string& component) {
    return R"({"version": 1, "objects": [{"name": "A", "components": [)" + component + "]}]}";
  };
  struct Case {
    std::string text, error;
  };
  // A list of the wrong length is reported as "got a list", since the expected form already shows
  // how many numbers belong there. A fault within a list adds the element's index to the path: the
  // second rectangle has three numbers, hence areas/1. "Middle" is a string as an enum needs, but
  // names no alignment, so it gets the message about not fitting the field.
  const Case cases[] = {
      {one(R"({"class": "Image", "fields": {"color": [1, 0]}})"),
       "hud.json: /objects/0/components/0/fields/color: expected a colour [r, g, b, a], got a list"},
      {one(R"({"class": "RectTransform", "fields": {"pivot": [1, 0, 0]}})"),
       "hud.json: /objects/0/components/0/fields/pivot: expected a 2-vector [x, y], got a list"},
      {one(R"({"class": "Text", "fields": {"alignment": "Middle"}})"),
       "hud.json: /objects/0/components/0/fields/alignment: the value does not fit field 'alignment'"},
      {one(R"({"class": "AreaProbe", "fields": {"areas": [[0, 0, 1, 1], [0, 0, 1]]}})"),
       "hud.json: /objects/0/components/0/fields/areas/1: expected a rectangle [x, y, width, height], got a list"},
      {one(R"({"class": "AreaProbe", "fields": {"weights": 3}})"),
       "hud.json: /objects/0/components/0/fields/weights: expected a list, got a number"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so the check for no roots sees only what this load left behind.
    auto world = makeWorld();
    engine::SceneFileLoad load = engine::loadSceneText(*world, c.text, "hud.json");
    ASSERT_FALSE(load.ok()) << c.error;
    EXPECT_EQ(load.error->line(), c.error);
    // A refused file leaves nothing behind, not even the object "A" that holds the faulty
    // component.
    EXPECT_TRUE(world->roots().empty());
  }
}

TEST(SceneFileCanvas, ScenariosReadTheNewKindsAsSpacedNumbers) {
  struct Case {
    engine::ValueKind kind;
    const char* text;
    std::string shown;  // empty: does not read
  };
  // The last case has two numbers where a colour needs more, so it must not read at all rather
  // than be filled up.
  const Case cases[] = {
      {engine::ValueKind::Vector2, "1 -2.5", "(1, -2.5)"},
      {engine::ValueKind::Color, "1 0.5 0 1", "(1, 0.5, 0, 1)"},
      {engine::ValueKind::Rect, "0 0 10 5", "(0, 0, 10, 5)"},
      {engine::ValueKind::Color, "1 0.5", ""},
  };
  for (const Case& c : cases) {
    auto v = engine::parseValue(c.kind, c.text);
    if (c.shown.empty()) {
      EXPECT_FALSE(v) << c.text;
      // There is no value to format after a failed read, so the case ends here.
      continue;
    }
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(engine::formatValue(*v), c.shown);
  }
}

}  // namespace
