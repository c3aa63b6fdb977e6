#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/key_focus.h"
#include "support/test_world.h"

using engine::Button;
using engine::GameObject;
using engine::KeyFocus;
using engine::Rect;
using Dir = engine::KeyFocus::Direction;

namespace {

// A menu laid out as players meet them: a back button in the top left, a row of three in the
// middle, a wide button under the row and a row of small ones along the bottom. Screen pixels,
// y down.
std::vector<KeyFocus::Target> menu() {
  return {
      {nullptr, {20, 20, 160, 60}, true},     // 0 back
      {nullptr, {240, 260, 200, 120}},        // 1 left card
      {nullptr, {540, 260, 200, 120}},        // 2 middle card
      {nullptr, {840, 260, 200, 120}},        // 3 right card
      {nullptr, {480, 430, 320, 80}},         // 4 wide button under the middle card
      {nullptr, {540, 620, 80, 80}},          // 5 small, bottom, left of the middle
      {nullptr, {660, 620, 80, 80}},          // 6 small, bottom, right of the middle
  };
}

TEST(KeyFocusTest, AnArrowMovesToTheNearestButtonThatWay) {
  struct Case {
    int from;
    Dir direction;
    int expected;  // -1: nothing lies that way, the focus stays
  };
  const Case cases[] = {
      {2, Dir::Left, 1},  {2, Dir::Right, 3}, {1, Dir::Left, 0},  {0, Dir::Left, -1}, {3, Dir::Right, -1},
      {2, Dir::Down, 4},  {4, Dir::Up, 2},    {4, Dir::Down, 5},  {5, Dir::Right, 6},
      {6, Dir::Left, 5},  {6, Dir::Up, 4},    {1, Dir::Up, 0},    {0, Dir::Down, 1},
      {1, Dir::Down, 4},  {0, Dir::Up, -1},   {5, Dir::Down, -1},
  };
  auto targets = menu();
  for (const Case& c : cases)
    EXPECT_EQ(KeyFocus::nextInDirection(targets, c.from, c.direction), c.expected)
        << "from " << c.from << " direction " << static_cast<int>(c.direction);
}

TEST(KeyFocusTest, TheFocusRestsNearestTheCentreAndOnATieOnTheBackControl) {
  EXPECT_EQ(KeyFocus::restingPlace(menu(), {1280, 720}), 2);
  // A dialog's YES and NO stand alike about the centre: NO, its back control, takes the focus.
  std::vector<KeyFocus::Target> dialog = {{nullptr, {400, 400, 200, 80}}, {nullptr, {680, 400, 200, 80}, true}};
  EXPECT_EQ(KeyFocus::restingPlace(dialog, {1280, 720}), 1);
  dialog[1].cancel = false;  // without one, the earlier
  EXPECT_EQ(KeyFocus::restingPlace(dialog, {1280, 720}), 0);
  EXPECT_EQ(KeyFocus::restingPlace({}, {1280, 720}), -1);
}

// A menu canvas with three buttons in a row and a back control, and a dialog that covers them.
class KeyFocusWorld : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::CanvasSystem& canvas = world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
  GameObject& root = content::makeMenuCanvas(*world);
  std::vector<std::string> clicks;

  Button& button(GameObject& parent, const std::string& name, engine::Vec2 at) {
    Button& b = content::makeButton(parent, name, name);
    content::place(b, content::kCenter, at, {200, 90});
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }

  Button& left = button(root, "Left", {-300, 0});
  Button& middle = button(root, "Middle", {0, 0});
  Button& right = button(root, "Right", {300, 0});
  Button& back = button(root, "Back", {-500, 300});
  GameObject& dialog = content::makePanel(root, "Dialog");
  Button& ok = button(dialog, "Ok", {0, -100});

  void SetUp() override {
    back.cancel = true;
    dialog.setActive(false);
    frame();
  }
  void frame() { world->frame(1.0f / 60); }
  void tap(const char* key) {
    world->input().tapKey(key);
    frame();
  }
  GameObject* focused() const { return canvas.focus().focused(); }
};

TEST_F(KeyFocusWorld, ArrowsMoveTheFocusAndEnterAndEscapePressWhatTheButtonsDo) {
  EXPECT_EQ(focused(), &middle.gameObject());
  tap("Right");
  EXPECT_EQ(focused(), &right.gameObject());
  tap("Right");  // nothing further right: the focus stays
  EXPECT_EQ(focused(), &right.gameObject());
  tap("Return");
  tap("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Back"}));

  // A game controller's d-pad, A and B do the same.
  world->input().tapPad("D-pad left");
  frame();
  EXPECT_EQ(focused(), &middle.gameObject());
  world->input().tapPad("A");
  frame();
  world->input().tapPad("B");
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Back", "Middle", "Back"}));
}

TEST_F(KeyFocusWorld, ADialogTakesTheFocusAndGivesItBackWhenItCloses) {
  tap("Left");
  ASSERT_EQ(focused(), &left.gameObject());
  dialog.setActive(true);
  frame();
  // Only the dialog's button can be reached: the arrows find nothing else, Escape no back control.
  EXPECT_EQ(focused(), &ok.gameObject());
  tap("Up");
  tap("Escape");
  EXPECT_EQ(focused(), &ok.gameObject());
  EXPECT_TRUE(clicks.empty());
  dialog.setActive(false);
  frame();
  EXPECT_EQ(focused(), &left.gameObject());
}

TEST_F(KeyFocusWorld, TheFocusSkipsWhatCannotBePressedAndLeavesClaimedKeysAndHudsAlone) {
  middle.interactable = false;
  // The focus rests on the left button (on a tie with the right one); Right skips the middle one.
  tap("Right");
  EXPECT_EQ(focused(), &right.gameObject());
  tap("Left");
  EXPECT_EQ(focused(), &left.gameObject());

  // A component that answers a key itself claims it.
  class Browser : public engine::Component {
   public:
    void update() override { world().input().claimKey("Right"); }
  };
  GameObject& screen = world->createObject("Screen");
  screen.addComponent<Browser>();
  tap("Right");
  EXPECT_EQ(focused(), &left.gameObject());
  screen.setActive(false);

  // A canvas not marked as a menu (a level's HUD, where the arrows steer) has no focus at all.
  root.getComponent<engine::Canvas>()->keyFocus = false;
  tap("Return");
  EXPECT_EQ(focused(), nullptr);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
