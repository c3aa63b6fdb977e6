#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "content/ui.h"
#include "gl_fixture.h"
#include "platform/graphics/camera.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "render/canvas_draw.h"
#include "support/test_world.h"

using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;
using testing_support::GlContext;

namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gl = GlContext::get(error);
    if (!gl) GTEST_SKIP() << error;
    ASSERT_TRUE(renderer.init(render::GlslDialect::Desktop330, error)) << error;
    world = testing_support::makeWorld();
  }
  // GoogleTest calls TearDown even after a skip in SetUp; gl is null then and the renderer was
  // never initialised.
  void TearDown() override {
    if (gl) renderer.shutdown();
  }
  engine::Camera& camera(Vec3 at, Vec3 lookAt) {
    engine::GameObject& o = world->createObject("Camera");
    o.transform().setLocalPosition(at);
    o.transform().lookAt(lookAt);
    return o.addComponent<engine::Camera>();
  }
  engine::MeshRenderer& thing(std::shared_ptr<const engine::Mesh> mesh, Vec3 at) {
    engine::GameObject& o = world->createObject("Thing");
    o.transform().setLocalPosition(at);
    return o.addComponent<engine::MeshRenderer>(std::move(mesh));
  }
  void draw(int quality) {
    renderer.setQualityLevel(quality);
    renderer.render(*world, GlContext::kWidth, GlContext::kHeight);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  static int brightness(std::array<int, 3> p) { return p[0] + p[1] + p[2]; }

  GlContext* gl = nullptr;
  render::Renderer renderer;
  std::unique_ptr<engine::World> world;
};

TEST_F(RendererTest, OneInstancedDrawCallPerMeshAndMaterial) {
  auto cube = MeshBuilder("cube").box({}, {1, 1, 1}, {}).share();
  auto ball = MeshBuilder("ball").ball({}, 0.5f, {}).share();
  camera({0, 30, -40}, {0, 0, 0});
  // Every fifth thing is a ball, giving 400 cubes and 100 balls on a grid with x from -12 to 12
  // and z from -10 to 9.
  for (int i = 0; i < 500; ++i) thing(i % 5 ? cube : ball, {static_cast<float>(i % 25) - 12, 0, static_cast<float>(i / 25) - 10});
  // Same mesh as the opaque cubes, but the half-transparent tint makes them a draw call of their
  // own.
  for (int i = 0; i < 10; ++i) thing(cube, {static_cast<float>(i) - 5, 2, 0}).tint = {1, 0, 0, 0.5f};
  draw(1);
  const render::FrameStats& s = renderer.stats();
  EXPECT_EQ(s.sceneDrawCalls, 3);   // cubes, balls, see-through cubes
  EXPECT_EQ(s.shadowDrawCalls, 2);  // see-through things cast no shadow
  EXPECT_EQ(s.skyDrawCalls, 1);
  EXPECT_EQ(s.drawCalls, 6);
  // 400 cubes, 100 balls and 10 see-through cubes; drawing 500 of them again for the shadows adds
  // nothing to this count.
  EXPECT_EQ(s.instances, 510u);
  EXPECT_EQ(s.culled, 0u);
}

TEST_F(RendererTest, QualityLevelsSetShadowsScaleAndSamples) {
  auto cube = MeshBuilder("cube").box({}, {1, 1, 1}, {}).share();
  camera({0, 5, -10}, {0, 0, 0});
  thing(cube, {});
  struct Case {
    int level;
    bool shadows;
    int width;
    int samples;
  };
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const Case cases[] = {{0, false, 208, 0}, {1, true, 320, 0}, {2, true, 320, std::min(4, static_cast<int>(maxSamples))}};
  for (const Case& c : cases) {
    draw(c.level);
    EXPECT_EQ(renderer.stats().shadowDrawCalls > 0, c.shadows) << "level " << c.level;
    EXPECT_EQ(renderer.stats().sceneWidth, c.width) << "level " << c.level;
    EXPECT_EQ(renderer.quality().msaaSamples, c.samples) << "level " << c.level;
  }
}

TEST_F(RendererTest, DrawsFrontFacesLitUnderASkyAndCastsShadows) {
  // Looking straight down at a white floor, with a slab high up between it and the sun.
  auto floor = MeshBuilder("floor").box({0, -0.5f, 0}, {40, 1, 40}, {}).share();
  auto slab = MeshBuilder("slab").box({}, {6, 0.5f, 6}, engine::rgb(0xff2020)).share();
  // The slight z offset keeps the view from being exactly parallel to the up axis, where the
  // camera's roll would be undefined.
  engine::Camera& cam = camera({0, 20, 0.01f}, {0, 0, 0});
  cam.fogDensity = 0;
  thing(floor, {});
  engine::GameObject& sun = world->createObject("Sun");
  // The light travels along (0, -1, 1), so the way back from the floor's middle runs along (0, 1,
  // -1) and meets the slab's centre at (0, 8, -8).
  sun.transform().setLocalRotation(Quat::lookRotation({0, -1, 1}));
  sun.addComponent<engine::Light>();
  // The slab hangs on the way from the middle of the floor to the sun, off the camera's middle
  // line, so the middle pixel sees the floor, in the slab's shadow when there are shadows.
  thing(slab, {0, 8, -8});

  draw(0);
  gl->swap();
  int unshadowed = brightness(gl->pixel(GlContext::kWidth / 2, GlContext::kHeight / 2));
  draw(1);
  auto centre = gl->pixel(GlContext::kWidth / 2, GlContext::kHeight / 2);
  gl->swap();
  // The shadow has to take away more than a quarter of the light: from 600, the sum must fall
  // below 450.
  EXPECT_LT(brightness(centre), unshadowed * 3 / 4) << "the floor under the slab is not in its shadow";
}

TEST_F(RendererTest, ShowsWhatIsInFrontUnderTheSky) {
  // A red cube straight ahead fills the middle; above it, the sky is blue. A wrong winding or
  // projection would cull the cube or put it elsewhere.
  auto cube = MeshBuilder("cube").box({}, {2, 2, 2}, engine::rgb(0xe02020)).share();
  camera({0, 0, -6}, {0, 0, 0}).fogDensity = 0;
  thing(cube, {});
  draw(1);
  // Both pixels are read before the swap, after which the back buffer's content is undefined.
  auto middle = gl->pixel(GlContext::kWidth / 2, GlContext::kHeight / 2);
  auto top = gl->pixel(GlContext::kWidth / 2, 4);
  gl->swap();
  EXPECT_GT(middle[0], 2 * middle[1]) << "no red cube in the middle";
  // Rules out a nearly black pixel, which could pass the ratio above with values as small as 3 and
  // 1.
  EXPECT_GT(middle[0], 60);
  EXPECT_GT(top[2], top[0]) << "no blue sky at the top";
}

TEST_F(RendererTest, LightingPerVertexLightsFlatFacesAsLightingPerPixelDoes) {
  // Boxes of three colours on a floor under a slanting sun, seen from above at an angle, with
  // fog: each face is flat, so lit at its corners or at its pixels it comes out the same.
  auto floor = MeshBuilder("floor").box({0, -0.5f, 0}, {60, 1, 60}, engine::rgb(0xb0b0b0)).share();
  auto red = MeshBuilder("red").box({}, {3, 3, 3}, engine::rgb(0xe02020)).share();
  auto blue = MeshBuilder("blue").box({}, {2, 5, 2}, engine::rgb(0x3050e0)).share();
  camera({6, 9, -12}, {0, 0, 0});
  thing(floor, {});
  thing(red, {-2, 1.5f, 0});
  thing(blue, {3, 2.5f, 2});
  engine::GameObject& sun = world->createObject("Sun");
  sun.transform().setLocalRotation(Quat::lookRotation(Vec3{0.4f, -0.8f, 0.45f}.normalized()));
  sun.addComponent<engine::Light>();
  render::QualitySettings q = render::qualityFor(0);
  q.renderScale = 1;
  auto frame = [&](bool perVertex) {
    q.vertexLighting = perVertex;
    renderer.setQuality(q);
    renderer.render(*world, GlContext::kWidth, GlContext::kHeight);
    std::vector<std::array<int, 3>> pixels;
    for (int y = 8; y < GlContext::kHeight; y += 16)
      for (int x = 8; x < GlContext::kWidth; x += 16) pixels.push_back(gl->pixel(x, y));
    gl->swap();
    return pixels;
  };
  std::vector<std::array<int, 3>> perPixel = frame(false), perVertex = frame(true);
  ASSERT_EQ(perPixel.size(), perVertex.size());
  int worst = 0, lit = 0;
  for (size_t i = 0; i < perPixel.size(); ++i) {
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(perPixel[i][c] - perVertex[i][c]));
    lit += brightness(perVertex[i]) > 60 ? 1 : 0;
  }
  EXPECT_LE(worst, 3) << "lit per vertex, a face differs from the same face lit per pixel";
  EXPECT_GT(lit, static_cast<int>(perVertex.size()) / 2) << "the frame lit per vertex is dark";
}

TEST_F(RendererTest, AFadedWallShowsWhatIsBehindItThroughAScreenDoor) {
  // A red cube behind a grey wall that fills the view: solid, the wall hides the cube; fully
  // faded, most pixels of the middle show the cube and some still show the wall.
  auto cube = MeshBuilder("cube").box({}, {2, 2, 2}, engine::rgb(0xe02020)).share();
  auto wall = MeshBuilder("wall").box({}, {20, 20, 0.5f}, engine::rgb(0x808080)).share();
  camera({0, 0, -6}, {0, 0, 0}).fogDensity = 0;
  thing(cube, {0, 0, 2});
  engine::MeshRenderer& front = thing(wall, {0, 0, -2});
  auto redShare = [&] {
    int red = 0, all = 0;
    for (int y = -8; y < 8; ++y)
      for (int x = -8; x < 8; ++x, ++all) {
        auto p = gl->pixel(GlContext::kWidth / 2 + x, GlContext::kHeight / 2 + y);
        red += p[0] > 2 * p[1] && p[0] > 60;
      }
    gl->swap();
    return static_cast<float>(red) / static_cast<float>(all);
  };
  // Lit per pixel and, as the lowest quality does, per vertex; at the window's own size so that
  // no blit blends the pattern.
  for (bool perVertex : {false, true}) {
    SCOPED_TRACE(perVertex ? "lit per vertex" : "lit per pixel");
    render::QualitySettings q = render::qualityFor(0);  // no shadows: per vertex is allowed
    q.renderScale = 1;
    q.vertexLighting = perVertex;
    renderer.setQuality(q);
    front.fade = 0;
    renderer.render(*world, GlContext::kWidth, GlContext::kHeight);
    EXPECT_EQ(redShare(), 0.0f) << "the solid wall lets the cube through";
    front.fade = 1;
    renderer.render(*world, GlContext::kWidth, GlContext::kHeight);
    float through = redShare();
    EXPECT_GT(through, 0.6f) << "the faded wall still hides the cube";
    EXPECT_LT(through, 0.9f) << "nothing of the faded wall is left";
    EXPECT_EQ(renderer.stats().sceneDrawCalls, 2) << "a faded wall needs no draw of its own";
  }
}

TEST_F(RendererTest, ClearsDarkWithoutACamera) {
  draw(1);
  auto p = gl->pixel(10, 10);
  gl->swap();
  // The sum of three channels can reach 765, so this allows an average below 30 per channel.
  EXPECT_LT(brightness(p), 90);
}

}  // namespace
