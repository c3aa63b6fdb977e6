/*
 * Pushes hand-built SDL events through render::InputFeed into a world and checks what game code
 * and canvas widgets then see. The fixture's helpers fill in one event each and hand it to
 * feed.handle, and frame() runs feed.update before world->frame, after which the tests read axes,
 * buttons and keys. Canvas clicks are checked right after the mouse events, without a frame in
 * between, while keys, fingers and touch controls are checked after one. The feed and the canvas
 * system are both told the screen is 1280x720, so positions must agree with both.
 */
#include "render/input_feed.h"

#include <gtest/gtest.h>

#include "content/ui.h"
#include "menus/ControlsList.h"
#include "state/saved_keys.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/on_screen_controls.h"
#include "support/test_world.h"

namespace {

class InputFeedTest : public ::testing::Test {
 protected:
  InputFeedTest() : world(testing_support::makeWorld()), feed(*world) {
    canvasSystem = &world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
    canvasSystem->setScreenSize(1280, 720);
    feed.setScreenSize(1280, 720);
    canvas = &content::makeCanvas(*world);
  }
  // The event is zeroed first, so fields that a test does not set, such as modifiers, are zero and
  // not leftover memory.
  void key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    feed.handle(e);
  }
  // SDL_Event is a union, so the type decides whether the motion or the button member is filled.
  // Passing SDL_TOUCH_MOUSEID as which imitates the mouse events that SDL makes up from touches.
  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
    }
    feed.handle(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, which is why callers divide
  // pixels by 1280 and 720.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    feed.handle(e);
  }
  void frame() {
    feed.update();
    world->frame(1.0f / 60);
  }

  std::unique_ptr<engine::World> world;
  // Must stay declared after world: members are initialised in declaration order, and this one is
  // built from *world. It is also destroyed before the world it was built on.
  render::InputFeed feed;
  engine::CanvasSystem* canvasSystem = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST(KeyNameTest, NamesTheKeysTheGameUses) {
  // Both enter keys share the name "Return", and a key without a name, here caps lock, yields an
  // empty string.
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_w, "W"}, {SDLK_UP, "Up"}, {SDLK_LSHIFT, "LeftShift"}, {SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"},
      {SDLK_F11, "F11"}, {SDLK_7, "7"}, {SDLK_KP_ENTER, "Return"}, {SDLK_CAPSLOCK, ""},
  };
  for (auto [k, name] : cases) EXPECT_EQ(render::keyName(k), name) << name;
}

TEST_F(InputFeedTest, KeysDriveTheBoundAxesAndButtonsWhileHeld) {
  key(SDLK_w, true);
  key(SDLK_LSHIFT, true);
  frame();
  EXPECT_FLOAT_EQ(world->input().axis("Vertical"), 1);
  EXPECT_TRUE(world->input().button("Sprint"));
  EXPECT_TRUE(world->input().keyDown("W"));
  key(SDLK_w, true, true);  // auto-repeat is not a new press
  frame();
  EXPECT_FALSE(world->input().keyDown("W"));
  EXPECT_TRUE(world->input().key("W"));
  key(SDLK_w, false);
  key(SDLK_LSHIFT, false);
  frame();
  EXPECT_FLOAT_EQ(world->input().axis("Vertical"), 0);
  EXPECT_FALSE(world->input().button("Sprint"));
}

TEST_F(InputFeedTest, TheNextKeyAfterChoosingAControlRebindsIt) {
  auto& list = world->createObject("Controls").addComponent<ControlsList>();
  frame();
  list.Choose(5);  // Jump
  key(SDLK_g, true);
  frame();
  key(SDLK_g, false);
  EXPECT_EQ(list.choosing, -1);
  // SDLK_g is the lower-case code 'g' (103), yet the store must hold the capital 'G' (71).
  EXPECT_EQ(world->store().getInt(keys::kKeyBindings[5]), 'G');
  // The first press was spent on the rebinding, so a second one is needed to see Jump fire from G.
  key(SDLK_g, true);
  frame();
  EXPECT_TRUE(world->input().button("Jump"));
  key(SDLK_g, false);
  key(SDLK_SPACE, true);
  frame();
  EXPECT_FALSE(world->input().button("Jump")) << "Space no longer jumps";
}

TEST_F(InputFeedTest, EscapeIsAKeyGoingDownForOneFrame) {
  key(SDLK_ESCAPE, true);
  frame();
  EXPECT_TRUE(world->input().keyDown("Escape"));
  frame();
  EXPECT_FALSE(world->input().keyDown("Escape"));
}

TEST_F(InputFeedTest, LosingTheFocusLetsGoOfEverything) {
  key(SDLK_d, true);
  key(SDLK_SPACE, true);
  frame();
  EXPECT_FLOAT_EQ(world->input().axis("Horizontal"), 1);
  // No key-up events are sent here: both keys are still down as far as the events tell, and this
  // call alone must release them.
  feed.releaseAll();
  frame();
  EXPECT_FLOAT_EQ(world->input().axis("Horizontal"), 0);
  EXPECT_FALSE(world->input().button("Jump"));
  EXPECT_FALSE(world->input().key("D"));
}

TEST_F(InputFeedTest, TheMouseClicksCanvasButtonsAndTouchCopiesAreIgnored) {
  int clicks = 0;
  engine::Button& button = content::makeButton(*canvas, "Play", "PLAY");
  content::place(button, content::kCenter, {0, 0}, {300, 100});
  button.addListener([&] { ++clicks; });
  mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  mouse(SDL_MOUSEBUTTONUP, 640, 360);
  EXPECT_EQ(clicks, 1);
  // A touch arrives both as a finger event and as this mouse copy, so acting on the copy too would
  // count one tap twice.
  mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(clicks, 1);
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // off the button
  mouse(SDL_MOUSEBUTTONUP, 100, 100);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputFeedTest, WindowCoordinatesAreScaledToPixels) {
  // A window of 640x360 points drawn at 1280x720 pixels (a high-density screen).
  feed.setPixelScale(2, 2);
  int clicks = 0;
  engine::Button& button = content::makeButton(*canvas, "Corner", "");
  content::place(button, content::kTopLeft, {0, 0}, {100, 100});
  button.addListener([&] { ++clicks; });
  mouse(SDL_MOUSEBUTTONDOWN, 40, 40);  // 80, 80 in pixels: on the button
  mouse(SDL_MOUSEBUTTONUP, 40, 40);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputFeedTest, TwoFingersHoldTheStickAndAButtonTogether) {
  engine::Joystick& stick = content::makeJoystick(*canvas, "Stick", 220);  // bottom left, 60 px in
  engine::InputButton& jump = content::makeInputButton(*canvas, "Jump", "Jump", "JUMP", 130);  // bottom right
  // Stick centre: (60 + 110, 720 - 60 - 110); jump centre: (1280 - 60 - 65, 720 - 60 - 65).
  finger(SDL_FINGERDOWN, 11, 170.0f / 1280, 550.0f / 720);
  finger(SDL_FINGERDOWN, 22, 1155.0f / 1280, 595.0f / 720);
  // Screen y grows downwards, so going from 550 to 450 moves the finger 100 pixels up, which the
  // stick must report as a positive vertical value.
  finger(SDL_FINGERMOTION, 11, 170.0f / 1280, 450.0f / 720);  // stick pushed up
  frame();
  EXPECT_TRUE(jump.held());
  EXPECT_GT(stick.vertical(), 0.5f);
  EXPECT_TRUE(world->input().button("Jump"));
  finger(SDL_FINGERUP, 22, 1155.0f / 1280, 595.0f / 720);
  frame();
  EXPECT_FALSE(jump.held());
  EXPECT_GT(stick.vertical(), 0.5f);  // the other finger still holds the stick
  finger(SDL_FINGERUP, 11, 170.0f / 1280, 450.0f / 720);
  frame();
  EXPECT_FLOAT_EQ(stick.vertical(), 0);
}

TEST_F(InputFeedTest, TheTouchControlsHideAtAKeyAndComeBackAtATouchThatLandsOnThem) {
  engine::GameObject& group = content::makeGroup(*canvas, "Controls");
  group.addComponent<engine::TouchControls>();
  engine::InputButton& jump = content::makeInputButton(group, "Jump", "Jump", "JUMP", 130);  // bottom right
  // Looks for the button in the canvas layout, so a control counts as shown only if the layout
  // contains its object.
  auto shown = [&] {
    for (const engine::CanvasElement& e : canvasSystem->layout())
      if (e.object == &jump.gameObject()) return true;
    return false;
  };
  const float x = 1155.0f / 1280, y = 595.0f / 720;  // the button's centre
  EXPECT_FALSE(shown()) << "nothing used yet: no touch controls";
  finger(SDL_FINGERDOWN, 5, x, y);  // the first touch shows them and presses the button under it
  frame();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(jump.held());
  key(SDLK_w, true);  // a key while the finger still holds the button
  frame();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(jump.held()) << "a hidden control holds nothing";
  // Jump is read one frame after held() was seen to be false, with finger 5 still down, so the
  // hidden control must not be pressed again by it.
  frame();
  EXPECT_FALSE(world->input().button("Jump"));
  finger(SDL_FINGERUP, 5, x, y);
  key(SDLK_w, false);
  // Mouse positions are in pixels, so the same button centre is given here as 1155, 595 and not as
  // fractions.
  mouse(SDL_MOUSEBUTTONDOWN, 1155, 595);  // a mouse press counts as a touch
  frame();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(jump.held());
  mouse(SDL_MOUSEBUTTONUP, 1155, 595);
  key(SDLK_w, true, true);  // a key's repeat is no new press
  frame();
  EXPECT_TRUE(shown());
}

}  // namespace
