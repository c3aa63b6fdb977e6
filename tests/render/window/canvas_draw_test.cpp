#include "render/canvas_draw.h"

#include <gtest/gtest.h>

#include "content/ui.h"
#include "gl_fixture.h"
#include "platform/canvas/canvas_system.h"
#include "support/test_world.h"

using testing_support::GlContext;

namespace {

class CanvasDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gl = GlContext::get(error);
    if (!gl) GTEST_SKIP() << error;
    std::string note;
    ASSERT_TRUE(drawer.init(render::GlslDialect::Desktop330, note)) << note;
    EXPECT_EQ(note, "") << "the DejaVu fonts were not found";
    world = testing_support::makeWorld();
    world->addSystem(std::make_unique<engine::CanvasSystem>(*world));
    canvas = &content::makeCanvas(*world);
  }
  void TearDown() override {
    if (gl) drawer.shutdown();
  }
  /// Draws the canvas over black and returns the draw calls.
  int draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GlContext::kWidth, GlContext::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int calls = drawer.draw(*world, GlContext::kWidth, GlContext::kHeight, 1.0f / 60);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return calls;
  }
  bool lit(int x, int y) {
    auto p = gl->pixel(x, y);
    return p[0] + p[1] + p[2] > 200;
  }

  GlContext* gl = nullptr;
  render::CanvasDrawer drawer;
  std::unique_ptr<engine::World> world;
  engine::GameObject* canvas = nullptr;
};

TEST_F(CanvasDrawTest, ImagesFillTheirPartOfTheirRectangle) {
  // On the 320x240 screen a reference pixel is sqrt(320/1280 x 240/720) = 0.289 pixels, so a
  // 500x400 rectangle at the centre covers x 88..232 and y 62..178.
  struct Case {
    const char* what;
    engine::FillMethod method;
    float fill;
    std::vector<std::pair<int, int>> on, off;  // screen pixels from the top left
  };
  const Case cases[] = {
      {"whole", engine::FillMethod::Horizontal, 1, {{92, 66}, {228, 174}, {160, 120}}, {{82, 120}, {238, 120}, {160, 56}}},
      {"left half", engine::FillMethod::Horizontal, 0.5f, {{100, 120}, {150, 100}}, {{170, 120}, {220, 120}}},
      {"bottom quarter", engine::FillMethod::Vertical, 0.25f, {{160, 170}, {100, 175}}, {{160, 140}, {160, 70}}},
      {"first quarter of a turn", engine::FillMethod::Radial, 0.25f, {{200, 90}, {170, 110}}, {{130, 90}, {130, 150}, {200, 150}}},
      {"empty", engine::FillMethod::Horizontal, 0, {}, {{160, 120}}},
  };
  for (const Case& c : cases) {
    engine::Image& img = content::makeBar(*canvas, c.what, {1, 1, 1, 1}, c.fill, c.method);
    content::place(img, content::kCenter, {0, 0}, {500, 400});
    draw();
    for (auto [x, y] : c.on) EXPECT_TRUE(lit(x, y)) << c.what << " at " << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_FALSE(lit(x, y)) << c.what << " at " << x << "," << y;
    gl->swap();
    world->destroy(img.gameObject());
  }
}

TEST_F(CanvasDrawTest, TextAndControlsAreDrawnInOrder) {
  // A panel, a button on it and a label on the button: later ones on top.
  engine::Image& back = content::makeImage(*canvas, "Back", {0, 0, 1, 1});
  content::place(back, content::kCenter, {0, 0}, {800, 400});
  engine::Button& button = content::makeButton(back.gameObject(), "Play", "PLAY");
  content::place(button, content::kCenter, {0, 0}, {400, 160});
  int calls = draw();
  EXPECT_GT(calls, 0);
  auto blue = gl->pixel(70, 120), yellow = gl->pixel(115, 105);
  gl->swap();
  EXPECT_GT(blue[2], 200);
  EXPECT_GT(yellow[0], 200) << "the button is not over the panel";
  EXPECT_LT(yellow[2], 120);
  // The label's dark letters lie on the button: somewhere along its middle row it is dark.
  draw();
  int dark = 0;
  for (int x = 120; x < 200; ++x) dark += gl->pixel(x, 120)[0] < 120;
  gl->swap();
  EXPECT_GT(dark, 3) << "no label on the button";
}

}  // namespace
