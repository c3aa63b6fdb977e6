#include "platform/canvas/input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;

// What the game reads of an input that holds the stick forward, Jump and the W key, and has
// just had Jump, W and a gamepad's A go down.
struct Reading {
  float vertical;
  bool jumpHeld, jumpDown, keyHeld, keyDown, anyKeyDown, anyPadDown;
};

Reading read(const Input& input) {
  return {input.axis("Vertical"), input.button("Jump"),          input.buttonDown("Jump"),
          input.key("W"),         input.keyDown("W"),            !input.keysGoneDown().empty(),
          !input.padsGoneDown().empty()};
}

void pressEverything(Input& input) {
  input.setAxis("Vertical", 1);
  input.setButton("Jump", true);
  input.setKey("W", true);
  input.tapPad("A");
}

TEST(InputCover, ACoveredGameReadsNoAxisButtonOrKey) {
  struct Case {
    const char* name;
    bool covered;
    Reading expected;
  };
  const Case cases[] = {
      {"uncovered", false, {1, true, true, true, true, true, true}},
      {"covered", true, {0, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    Input input;
    input.setCovered(c.covered);
    pressEverything(input);
    input.beginFrame();
    Reading r = read(input);
    EXPECT_EQ(r.vertical, c.expected.vertical) << c.name;
    EXPECT_EQ(r.jumpHeld, c.expected.jumpHeld) << c.name;
    EXPECT_EQ(r.jumpDown, c.expected.jumpDown) << c.name;
    EXPECT_EQ(r.keyHeld, c.expected.keyHeld) << c.name;
    EXPECT_EQ(r.keyDown, c.expected.keyDown) << c.name;
    EXPECT_EQ(r.anyKeyDown, c.expected.anyKeyDown) << c.name;
    EXPECT_EQ(r.anyPadDown, c.expected.anyPadDown) << c.name;
    // What covers the game still sees the keys go down.
    EXPECT_TRUE(input.coverKeyDown("W")) << c.name;
  }
}

TEST(InputCover, CoveringActsAtOnceAndUncoveringFromTheNextFrame) {
  Input input;
  pressEverything(input);
  input.tapKey("Escape");
  input.beginFrame();
  input.setCovered(true);  // an ad comes up during the frame: the rest of it sees nothing
  EXPECT_EQ(input.axis("Vertical"), 0);
  EXPECT_FALSE(input.button("Jump"));

  input.beginFrame();
  input.tapKey("Escape");
  input.beginFrame();
  ASSERT_TRUE(input.coverKeyDown("Escape"));
  input.setCovered(false);  // Escape closes it: the frame that saw Escape go down keeps it from the game
  EXPECT_FALSE(input.keyDown("Escape"));
  EXPECT_TRUE(input.covered());

  // Held through the cover, nothing seems to go down afresh once it lifts; what is held is.
  input.beginFrame();
  EXPECT_FALSE(input.covered());
  EXPECT_EQ(input.axis("Vertical"), 1);
  EXPECT_TRUE(input.button("Jump"));
  EXPECT_FALSE(input.buttonDown("Jump"));
  EXPECT_TRUE(input.key("W"));
  EXPECT_FALSE(input.keyDown("W"));
  EXPECT_FALSE(input.keyDown("Escape"));
}

}  // namespace
