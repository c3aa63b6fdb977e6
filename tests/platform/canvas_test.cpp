/*
 * Drives the canvas from layout through pointer input to the operations that controls run. Tests
 * place objects under a shared root canvas, ask the canvas for rectangles or hits, and press
 * points in screen pixels. Effects are read back from a Counter component, whose operations the
 * controls find by name. Where a test reads axes, buttons or key hints, it runs a world frame
 * after the change and before the check. Rich text runs and the sprite library are tested on their
 * own, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ui.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/input_bindings.h"
#include "platform/canvas/on_screen_controls.h"
#include "platform/core/class_info.h"
#include "platform/canvas/sprite.h"
#include "support/test_world.h"

using content::kBottomLeft;
using content::kCenter;
using content::kTopRight;
using engine::Button;
using engine::CanvasSystem;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

// Counts the operations that controls run on it.
class Counter : public engine::Component {
 public:
  int hits = 0;
  int total = 0;
  // Holds the latest level rather than a sum, so a test can tell which value the last call
  // delivered.
  float last = 0;
  void hit() { ++hits; }
  void add(int n) { total += n; }
  void setLevel(float v) { last = v; }
  // Lets a binding switch off the very object whose button is running it.
  void hideSelf() { gameObject().setActive(false); }
};

// Controls are bound to an operation by its text name, so the names given here must match the
// strings the tests pass to bind and makeButton.
const engine::Registration<Counter> kCounter([] {
  return engine::ClassBuilder<Counter>("CanvasTestCounter")
      .op("hit", &Counter::hit)
      .op("add", &Counter::add)
      .op("setLevel", &Counter::setLevel)
      .op("hideSelf", &Counter::hideSelf)
      .build();
});

// Builds a new world for each test. The members depend on one another in declaration order: the
// canvas system and the objects are made from world, so world must stay first.
class CanvasTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  CanvasSystem& canvas = world->addSystem(std::make_unique<CanvasSystem>(*world));
  GameObject& root = content::makeCanvas(*world);
  Counter& counter = world->createObject("Counter").addComponent<Counter>();

  Rect boundsOf(const GameObject& o) {
    // Asks for the layout anew on each call and finds the entry by object address, so changes made
    // just before the call are measured.
    for (const auto& e : canvas.layout())
      if (e.object == &o) return e.bounds();
    // The failure is recorded but the test goes on, with an empty rectangle in place of the
    // missing one.
    ADD_FAILURE() << o.name << " was not laid out";
    return {};
  }
  // Presses and releases at one point without naming a pointer. The joystick and input button
  // tests pass a pointer number instead.
  void click(Vec2 at) {
    canvas.pointerDown(at);
    canvas.pointerUp(at);
  }
};

// Allows a hundredth of a pixel, since scaled and rotated rectangles carry float rounding.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(CanvasTest, RectsFollowAnchorsAndScreenSize) {
  struct Case {
    const char* what;
    Vec2 screen;
    Vec2 anchor, offset, size;
    Rect expected;  // screen pixels, from the top left
  };
  // Against 1280x720 this screen is 1.5 times as wide and equally high. An even match takes the
  // geometric mean, sqrt(1.5 * 1), about 1.22.
  const float wide = std::sqrt(1.5f);  // 1920x720 matches width and height half each
  // Offsets grow upwards while the expected rectangles grow downwards. For the row "offset up and
  // right" the centre moves from (640, 360) to (740, 310), and half of 200x100 taken off gives the
  // corner (640, 260). For the top right row the right edge lies at 1280 - 20 = 1260, so x is
  // 1160.
  const Case cases[] = {
      {"centred", {1280, 720}, kCenter, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"centred, twice the screen", {2560, 1440}, kCenter, {0, 0}, {200, 100}, {1080, 620, 400, 200}},
      {"offset up and right", {1280, 720}, kCenter, {100, 50}, {200, 100}, {640, 260, 200, 100}},
      {"top right corner, inset", {1280, 720}, kTopRight, {-20, -20}, {100, 50}, {1160, 20, 100, 50}},
      {"bottom left on a wide screen", {1920, 720}, kBottomLeft, {10, 10}, {100, 100},
       {10 * wide, 720 - 110 * wide, 100 * wide, 100 * wide}},
  };
  // One box serves all rows, because placing it sets its anchor, offset and size afresh each time.
  GameObject& o = world->createObject("Box", &root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas.setScreenSize(c.screen.x, c.screen.y);
    content::place(o, c.anchor, c.offset, c.size);
    expectRect(boundsOf(o), c.expected);
  }
}

TEST_F(CanvasTest, ChildrenStretchInsideParentsAndTakeTheirScaleAndRotation) {
  GameObject& panel = content::makeGroup(root, "Panel");
  // The panel's lower left corner lies 100 pixels in from the left and bottom. Its top is
  // therefore 720 - 100 - 300 = 320, and the inner group's inset of 10 on every side gives (110,
  // 330) and 380x280.
  content::place(panel, kBottomLeft, {100, 100}, {400, 300});
  GameObject& inner = content::makeGroup(panel, "Inner");
  content::stretch(inner, 10);
  expectRect(boundsOf(inner), {110, 330, 380, 280});

  // No RectTransform: fills the parent.
  GameObject& bare = world->createObject("Bare", &panel);
  expectRect(boundsOf(bare), {100, 320, 400, 300});

  // Scale and rotation act about the pivot and carry down to the children.
  panel.transform().setLocalScale({2, 2, 1});
  // The pivot stays at (100, 620) on the screen while the height doubles to 600, so the top moves
  // up to 20 and the left edge does not move.
  expectRect(boundsOf(panel), {100, 20, 800, 600});  // about its bottom-left pivot
  panel.transform().setLocalScale({1, 1, 1});
  GameObject& bar = content::makeGroup(root, "Bar");
  content::place(bar, kCenter, {0, 0}, {200, 100});
  // A quarter turn about the centre (640, 360) swaps width and height, so the box around the bar
  // is 100x200 with its corner at (590, 260).
  bar.transform().setLocalEulerAngles({0, 0, 90});
  expectRect(boundsOf(bar), {590, 260, 100, 200});
  // The box alone looks like that of an upright 100x200 bar, so the turn itself has to be read
  // from the layout entry.
  for (const auto& e : canvas.layout())
    if (e.object == &bar) {
      EXPECT_TRUE(e.rotated());
    }
}

TEST_F(CanvasTest, LayoutSkipsHiddenObjectsAndOrdersCanvases) {
  GameObject& shown = content::makeGroup(root, "Shown");
  GameObject& hidden = content::makeGroup(root, "Hidden");
  content::makeGroup(hidden, "Child");
  // Switching off the parent must also take its child out of the layout, though the child itself
  // stays active.
  hidden.setActive(false);
  // The overlay is made before the middle canvas, so creation order would give the wrong list.
  // Sort order puts 0, 1 and 5 in turn, with a canvas's own children following it.
  GameObject& top = content::makeCanvas(*world, 5, "Overlay");
  GameObject& middle = content::makeCanvas(*world, 1, "Middle");
  std::vector<std::string> order;
  for (const auto& e : canvas.layout()) order.push_back(e.object->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Shown", "Middle", "Overlay"}));
  (void)shown, (void)top, (void)middle;
}

TEST_F(CanvasTest, HitTestPicksTheTopmostVisibleRaycastTarget) {
  engine::Image& back = content::makeImage(root, "Back", engine::Color::white());
  engine::Image& front = content::makeImage(root, "Front", engine::Color::white());
  content::place(back.gameObject(), kCenter, {0, 0}, {400, 400});
  content::place(front.gameObject(), kCenter, {0, 0}, {200, 200});
  // The front image reaches 100 pixels from the centre and the back one 200. The edge point, 150
  // to the right, therefore lies on the back image only.
  const Vec2 middle{640, 360}, edge{640 + 150, 360};

  EXPECT_EQ(canvas.hitTest(middle), &front.gameObject()) << "a later sibling lies on top";
  EXPECT_EQ(canvas.hitTest(edge), &back.gameObject());
  // This point is inside the root canvas but outside both images, and the canvas object itself
  // does not count as a hit.
  EXPECT_EQ(canvas.hitTest({10, 10}), nullptr);

  // Three separate ways to let a press through follow: no raycast target, an inactive object and a
  // disabled component. Each is undone before the next, so that one alone explains the result.
  front.raycastTarget = false;
  EXPECT_EQ(canvas.hitTest(middle), &back.gameObject());
  front.raycastTarget = true;
  front.gameObject().setActive(false);
  EXPECT_EQ(canvas.hitTest(middle), &back.gameObject());
  front.gameObject().setActive(true);
  front.setEnabled(false);
  EXPECT_EQ(canvas.hitTest(middle), &back.gameObject());

  // A canvas of a higher sort order lies on top, though made earlier.
  GameObject& low = content::makeCanvas(*world, -1, "Low");
  engine::Image& under = content::makeImage(low, "Under", engine::Color::white());
  // At sort order -1 the new canvas lies below the root, so the back image still wins. Raising the
  // number to 10 is enough to turn the order round, with nothing made again.
  EXPECT_EQ(canvas.hitTest(edge), &back.gameObject());
  low.getComponent<engine::Canvas>()->sortOrder = 10;
  EXPECT_EQ(canvas.hitTest(edge), &under.gameObject());
}

TEST_F(CanvasTest, ClickRunsTheBoundOperationOnceAndOnlyWhenInteractable) {
  Button& button = content::makeButton(root, "Play", "PLAY", counter, "hit");
  // This adds to the binding made by makeButton instead of replacing it, so a single click must
  // both count a hit and add 5.
  button.bind(counter, "add", engine::Value{5});
  // A label that takes the pointer passes the press on to its button.
  button.gameObject().find("Text")->getComponent<engine::Text>()->raycastTarget = true;
  // The point lies off the centre but still on the button, to the right and a little below, as
  // screen y grows downwards.
  const Vec2 onButton{640 + 100, 360 + 10};

  click(onButton);
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(counter.total, 5);

  // The scenario driver's sequence on the object: down, up, click.
  button.onPointerDown();
  button.onPointerUp();
  button.onPointerClick();
  // The whole sequence adds one hit, from 1 to 2. The pointer up and the click must not both run
  // the bindings.
  EXPECT_EQ(counter.hits, 2);

  button.interactable = false;
  click(onButton);
  // The object's own click is refused as well, so the interactable check does not depend on the
  // press coming through the canvas.
  button.onPointerClick();
  EXPECT_EQ(counter.hits, 2);

  button.interactable = true;
  canvas.pointerDown(onButton);
  EXPECT_TRUE(button.pressed());
  canvas.pointerUp({10, 10});  // released away from the button: no click
  EXPECT_FALSE(button.pressed());
  EXPECT_EQ(counter.hits, 2);
}

TEST_F(CanvasTest, BindingsSurviveMissingTargetsAndFollowSpawnedCopies) {
  GameObject& templ = content::makeGroup(root, "Row");
  Counter& own = templ.addComponent<Counter>();
  Button& button = content::makeButton(templ, "Buy", "BUY", own, "hit");
  // The second binding names an operation Counter never registered. Clicking must log it and still
  // run the first one.
  button.bind(counter, "noSuchOperation");

  button.click();
  EXPECT_EQ(own.hits, 1);
  EXPECT_TRUE(world->log().contains("canvas: no operation 'noSuchOperation'"));

  // Back to 0 so that a hit landing on the template's counter instead of the copy's would show.
  own.hits = 0;
  GameObject& copy = world->instantiate(templ, &root);
  copy.find("Buy")->getComponent<Button>()->click();
  EXPECT_EQ(copy.getComponent<Counter>()->hits, 1) << "the copy's button runs the copy's counter";
  EXPECT_EQ(own.hits, 0);

  Counter& copied = *copy.getComponent<Counter>();
  // Destroys the Counter component only. The row object and its button remain, which lets the same
  // button be clicked again below.
  world->destroy(own);
  EXPECT_FALSE(button.onClick.front().target) << "the binding reads its destroyed target as gone";
  // The list now holds a destroyed target, an unknown operation and this one, so the hit shows
  // that neither of the earlier two stops the run.
  button.bind(counter, "hit");
  button.click();  // the destroyed target is skipped; the bindings after it still run
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(copied.hits, 1) << "the copy's counter is not run in place of the destroyed one";
}

TEST_F(CanvasTest, AButtonThatHidesItselfStillRunsItsOtherBindings) {
  Button& button = content::makeButton(root, "Close", "X");
  Counter& self = button.gameObject().addComponent<Counter>();
  // The order matters: hiding comes first, so the hit counted afterwards proves that the run
  // outlives the object's being active.
  button.bind(self, "hideSelf").bind(self, "hit");
  click({640, 360});
  EXPECT_FALSE(button.gameObject().activeSelf());
  EXPECT_EQ(self.hits, 1) << "bindings run in order even after the first hid the object";
  click({640, 360});
  EXPECT_EQ(self.hits, 1) << "a hidden button is not hit";
}

TEST_F(CanvasTest, SliderAndFillKeepTheirRange) {
  engine::Image& bar = content::makeBar(root, "Bar", engine::Color::white());
  engine::Slider& slider = content::makeSlider(root, "Loading");
  // No argument is given here, so the operation gets the slider's value. The button's binding to
  // "add" passed a fixed 5 instead.
  slider.bind(counter, "setLevel");
  struct Case {
    float in, out;
  };
  // NaN comes last on purpose. The row before leaves the value at 1, so the 0 read from the
  // counter after the loop must have come from the NaN row.
  for (Case c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{NAN, 0}}) {
    bar.setFillAmount(c.in);
    slider.setValue(c.in);
    EXPECT_EQ(bar.fillAmount(), c.out) << c.in;
    EXPECT_EQ(slider.value(), c.out) << c.in;
  }
  EXPECT_EQ(counter.last, 0) << "an unbound argument receives the new value";
  slider.setValue(0.75f);
  EXPECT_EQ(counter.last, 0.75f);
  // The fill is drawn by moving the right anchor of its rectangle, so the anchor must equal the
  // normalized value.
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.75f);

  // The old value 0.75 lies below the new range and is raised to its lower end.
  slider.setRange(10, 20);
  EXPECT_EQ(slider.value(), 10);
  // Dragging to three quarters of the 500-pixel track.
  canvas.pointerDown({640 + 125, 360});
  canvas.pointerUp({640 + 125, 360});
  // The track is centred at 640 and starts 250 pixels to the left. The press is 250 + 125 = 375
  // pixels along it, 375 / 500 = 0.75, and 10 + 0.75 * 10 = 17.5.
  EXPECT_FLOAT_EQ(slider.value(), 17.5f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
}

TEST_F(CanvasTest, JoystickFeedsTheAxesUntilReleased) {
  engine::Joystick& stick = content::makeJoystick(root, "Stick", 200);  // radius 100
  content::place(stick, kCenter, {0, 0}, {200, 200});
  engine::Input& input = world->input();
  // Runs a frame before reading, since the stick's position reaches the input axes through the
  // frame.
  auto axes = [&] {
    world->frame(1.0f / 60);
    return Vec2{input.axis("Horizontal"), input.axis("Vertical")};
  };

  canvas.pointerDown({640 + 50, 360}, 1);
  // 50 pixels off the centre with a radius of 100 gives half a push.
  EXPECT_EQ(axes(), (Vec2{0.5f, 0}));
  canvas.pointerMove({640, 360 - 300}, 1);  // far above the rim (screen y grows downwards)
  EXPECT_EQ(axes(), (Vec2{0, 1}));
  // The handle stops at the rim, 100 units out, although the pointer is 300 away. Its y is
  // positive because canvas positions grow upwards.
  EXPECT_EQ(stick.handle->anchoredPosition(), (Vec2{0, 100}));
  canvas.pointerMove({640 + 300, 360 + 300}, 1);
  Vec2 diagonal = axes();
  // The push is cut to length 1 along its direction rather than per axis, which gives 0.707 each
  // way and not 1 and -1.
  EXPECT_NEAR(diagonal.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(diagonal.y, -std::sqrt(0.5f), 1e-5f);

  canvas.pointerUp({640 + 300, 360 + 300}, 1);
  EXPECT_EQ(axes(), (Vec2{0, 0}));

  // Hidden while held: the axes go back to 0.
  canvas.pointerDown({640 - 80, 360}, 1);
  EXPECT_NEAR(axes().x, -0.8f, 1e-5f);
  // No pointerUp is sent, so the stick has to let go of the axes because it was hidden.
  root.setActive(false);
  EXPECT_EQ(axes(), (Vec2{0, 0}));
}

TEST_F(CanvasTest, InputButtonHoldsItsButtonWhilePressed) {
  engine::InputButton& jump = content::makeInputButton(root, "Jump", "Jump", "JUMP");
  content::place(jump, kCenter, {0, 0}, {100, 100});
  engine::Input& input = world->input();

  canvas.pointerDown({640, 360}, 2);
  // The press is seen by the input at the next frame. There buttonDown is true for that one frame,
  // while button stays true until the release.
  world->frame(1.0f / 60);
  EXPECT_TRUE(input.buttonDown("Jump"));
  world->frame(1.0f / 60);
  EXPECT_TRUE(input.button("Jump"));
  EXPECT_FALSE(input.buttonDown("Jump"));
  canvas.pointerUp({0, 0}, 2);  // released anywhere
  world->frame(1.0f / 60);
  EXPECT_FALSE(input.button("Jump"));
  EXPECT_TRUE(input.buttonUp("Jump"));
}

TEST_F(CanvasTest, AKeyHintShowsTheKeyBoundNowInShortForm) {
  struct Case {
    const char* action;
    const char* shown;
  };
  // Fire has two default keys, F and LeftControl, and the hint shows the first. An action without
  // a binding gives an empty text in place of the "?".
  for (Case c : {Case{"Attack1", "K"}, Case{"Sprint", "SHIFT"}, Case{"Jump", "SPACE"}, Case{"Fire", "F"}, Case{"Nothing", ""}}) {
    engine::Text& text = content::makeText(root, c.action, "?");
    text.gameObject().addComponent<engine::KeyHint>().action = c.action;
    world->frame(1.0f / 60);
    EXPECT_EQ(text.text, c.shown) << c.action;
  }
  // Rebinding shows the new key on the next frame.
  engine::Text& text = content::makeText(root, "Rebound", "");
  text.gameObject().addComponent<engine::KeyHint>().action = "Attack1";
  engine::InputBindings& bindings = engine::bindingsOf(*world);
  // Rebinding takes a position in the list, so the entry for Attack1 is looked up by its action
  // first.
  size_t entry = 0;
  while (bindings.all()[entry].action != "Attack1") ++entry;
  // Lets the hint show the old key once, so the next check proves that a hint already filled in is
  // refreshed.
  world->frame(1.0f / 60);
  ASSERT_TRUE(bindings.bindKey(entry, "LeftControl"));
  world->frame(1.0f / 60);
  EXPECT_EQ(text.text, "CTRL");
}

TEST(RichText, SplitsRunsAtUnderstoodTags) {
  // The unknown <x> stays as plain text. It still becomes a run of its own here, because the bold
  // run before it has just ended.
  auto runs = engine::richTextRuns("<size=35>42%</size> done <b>now</b><x>", 28, false, engine::Color::white());
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "42%");
  EXPECT_EQ(runs[0].fontSize, 35);
  EXPECT_EQ(runs[1].text, " done ");
  EXPECT_EQ(runs[1].fontSize, 28);
  EXPECT_EQ(runs[2].text, "now");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[3].text, "<x>");
  // In the middle of a run the unknown tag causes no split. The colour tag is never closed and so
  // holds to the end of the text.
  auto kept = engine::richTextRuns("a <x> b <color=#00FF00>green", 28, false, engine::Color::white());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].text, "a <x> b ");
  EXPECT_EQ(kept[1].color, engine::Color::green());
}

}  // namespace

namespace {

TEST(Sprites, EveryNamedSpriteExistsAndMeshesStayInTheUnitSquare) {
  for (const char* name :
       {content::kSpriteRoundedRect, content::kSpritePill, content::kSpriteCircle, content::kSpriteRing,
        content::kSpriteStar, content::kSpriteCoin, content::kSpriteLock, content::kSpriteArrowLeft,
        content::kSpriteArrowRight, content::kSpriteArrowUp, content::kSpriteArrowDown, content::kSpriteCheck,
        content::kSpriteCross, content::kSpritePause, content::kSpritePlay, content::kSpriteSoundOn,
        content::kSpriteSoundOff, content::kSpriteDino, content::kSpriteGorilla, content::kSpriteSnake}) {
    std::shared_ptr<const engine::Sprite> s = engine::SpriteLibrary::global().get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
    // Other kinds are checked for presence and name alone, as the triangle checks below apply to
    // meshes.
    if (s->kind != engine::SpriteKind::Mesh) continue;
    EXPECT_FALSE(s->triangles.empty()) << name;
    for (const auto& t : s->triangles)
      for (Vec2 p : {t.a, t.b, t.c}) {
        // The small margin forgives rounding in corners computed to lie exactly on the border.
        EXPECT_GE(p.x, -1e-4f) << name;
        EXPECT_LE(p.x, 1 + 1e-4f) << name;
        EXPECT_GE(p.y, -1e-4f) << name;
        EXPECT_LE(p.y, 1 + 1e-4f) << name;
      }
  }
  EXPECT_EQ(engine::SpriteLibrary::global().get("no such sprite"), nullptr);
}

}  // namespace
