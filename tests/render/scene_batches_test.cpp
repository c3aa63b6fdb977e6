#include "render/scene_batches.h"

#include <gtest/gtest.h>

#include "platform/graphics/mesh_renderer.h"
#include "support/test_world.h"

using engine::Mat4;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;

namespace {

/// A camera at the origin looking along +z, 60 degrees high, square, 0.5 to 100 m.
Mat4 cameraViewProj() { return Mat4::perspective(60, 1, 0.5f, 100) * Mat4::view({}, Quat::identity()); }

TEST(FrustumTest, KeepsSpheresThatReachIntoTheView) {
  render::Frustum f = render::Frustum::fromMatrix(cameraViewProj());
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true},    // straight ahead
      {{0, 0, -10}, 0.5f, false},  // behind
      {{0, 0, -1}, 1.8f, true},    // behind, but reaching past the near plane
      {{0, 0, 120}, 1, false},     // beyond the far plane
      {{30, 0, 10}, 1, false},     // far off to the right
      {{6.5f, 0, 10}, 1, true},    // just over the right edge (tan 30 x 10 = 5.8)
      {{0, -9, 10}, 1, false},     // well below
  };
  for (const Case& c : cases) EXPECT_EQ(f.intersectsSphere(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

class BatchTest : public ::testing::Test {
 protected:
  BatchTest() : world(testing_support::makeWorld()) {
    cube = MeshBuilder("cube").box({}, {1, 1, 1}, {}).share();
    ball = MeshBuilder("ball").ball({}, 0.5f, {}).share();
  }
  engine::MeshRenderer& place(std::shared_ptr<const engine::Mesh> mesh, Vec3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world->createObject("Thing", parent);
    o.transform().setLocalPosition(at);
    return o.addComponent<engine::MeshRenderer>(std::move(mesh));
  }
  render::FrameBatches gather(bool withShadows = false) {
    render::Frustum view = render::Frustum::fromMatrix(cameraViewProj());
    render::FrameBatches out;
    gatherer.gather(*world, view, withShadows ? &view : nullptr, out);
    return out;
  }

  std::unique_ptr<engine::World> world;
  std::shared_ptr<const engine::Mesh> cube, ball;
  render::BatchGatherer gatherer;
};

TEST_F(BatchTest, OneBatchPerMeshAndMaterialWithTransparentOnesLast) {
  for (int i = 0; i < 50; ++i) place(i % 2 ? cube : ball, {static_cast<float>(i % 5) - 2, 0, 10.0f + i});
  place(cube, {0, 0, 8}).tint = {1, 1, 1, 0.5f};
  render::FrameBatches b = gather();
  ASSERT_EQ(b.view.size(), 3u);
  EXPECT_FALSE(b.view[0].transparent);
  EXPECT_FALSE(b.view[1].transparent);
  EXPECT_TRUE(b.view[2].transparent);
  EXPECT_EQ(b.view[2].mesh, cube.get());
  uint32_t total = 0;
  for (const auto& batch : b.view) {
    EXPECT_EQ(batch.first, total);  // batches lie one after another in the instance list
    total += batch.count;
  }
  EXPECT_EQ(total, 51u);
  EXPECT_EQ(b.instances.size(), 51u);
  EXPECT_FLOAT_EQ(b.instances[b.view[2].first].tint[3], 0.5f);
}

TEST_F(BatchTest, SkipsHiddenDisabledCulledAndMeshless) {
  place(cube, {0, 0, 10});
  place(cube, {0, 0, 11}).setEnabled(false);
  place(cube, {0, 0, 12}).gameObject().setActive(false);
  place(cube, {0, 0, -10});  // behind the camera
  place(nullptr, {0, 0, 13});
  engine::GameObject& hidden = world->createObject("Hidden");
  place(cube, {0, 0, 14}, &hidden);
  hidden.setActive(false);
  render::FrameBatches b = gather();
  ASSERT_EQ(b.view.size(), 1u);
  EXPECT_EQ(b.view[0].count, 1u);
  EXPECT_EQ(b.stats.renderers, 2u);
  EXPECT_EQ(b.stats.culled, 1u);
}

TEST_F(BatchTest, ChildrenAreDrawnWhereTheirParentsPutThem) {
  engine::GameObject& parent = world->createObject("Parent");
  parent.transform().setLocalPosition({0, 0, 20});
  parent.transform().setLocalRotation(Quat::angleAxis(90, Vec3::up()));
  parent.transform().setLocalScale({2, 2, 2});
  place(cube, {1, 0, 0}, &parent);  // 2 m along the parent's right, which now points to -z
  render::FrameBatches b = gather();
  ASSERT_EQ(b.instances.size(), 1u);
  const float* m = b.instances[0].model;
  EXPECT_NEAR(m[12], 0, 1e-4f);
  EXPECT_NEAR(m[14], 18, 1e-4f);
  EXPECT_NEAR(Vec3(m[0], m[1], m[2]).length(), 2, 1e-4f);
}

TEST_F(BatchTest, ShadowCastersAreTheOpaqueOnesThatCast) {
  place(cube, {0, 0, 10});
  place(cube, {0, 0, 11}).castShadows = false;
  place(ball, {0, 0, 12}).tint = {1, 1, 1, 0.3f};
  render::FrameBatches b = gather(true);
  ASSERT_EQ(b.shadow.size(), 1u);
  EXPECT_EQ(b.shadow[0].mesh, cube.get());
  EXPECT_EQ(b.shadow[0].count, 1u);
  EXPECT_EQ(b.view.size(), 2u);
  EXPECT_EQ(b.instances.size(), 4u);  // three seen, one of them casting
}

TEST_F(BatchTest, CastersWhoseShadowCannotFallIntoTheViewAreLeftOut) {
  // The sun's box is the whole view here; the shadows are wanted on the view's first 30 m only,
  // with the sun straight overhead, so a shadow falls right below its caster.
  struct Case {
    const char* what;
    Vec3 at;
    float height;  // of the cube, metres
    bool casts;
  };
  const Case cases[] = {
      {"a prop in front", {0, 0, 10}, 1, true},
      {"a prop beyond the shadow reach", {0, 0, 60}, 1, false},
      {"a prop high over the view's near part", {0, 12, 8}, 1, true},  // its shadow falls on the ground below
      {"a prop off to the side", {20, 0, 10}, 1, false},
  };
  for (const Case& c : cases) {
    world = testing_support::makeWorld();
    engine::MeshRenderer& r = place(cube, c.at);
    r.gameObject().transform().setLocalScale({1, c.height, 1});
    gatherer.setShadowReceivers(render::Frustum::fromMatrix(Mat4::perspective(60, 1, 0.5f, 30) *
                                                            Mat4::view({}, Quat::identity())),
                                {0, -1, 0}, -1);
    render::Frustum box = render::Frustum::fromMatrix(Mat4::perspective(120, 1, 0.5f, 100) * Mat4::view({}, Quat::identity()));
    render::FrameBatches out;
    gatherer.gather(*world, box, &box, out);
    EXPECT_EQ(out.shadow.size(), c.casts ? 1u : 0u) << c.what;
  }
  // A tall tower beside the view, with a low sun behind it: its long shadow reaches into the view.
  world = testing_support::makeWorld();
  place(cube, {20, 15, 10}).gameObject().transform().setLocalScale({4, 30, 4});
  gatherer.setShadowReceivers(render::Frustum::fromMatrix(cameraViewProj()), Vec3{-1, -0.5f, 0}, -1);
  render::FrameBatches out;
  render::Frustum everything = render::Frustum::fromMatrix(Mat4::perspective(170, 1, 0.5f, 200) * Mat4::view({}, Quat::identity()));
  gatherer.gather(*world, everything, &everything, out);
  EXPECT_EQ(out.shadow.size(), 1u) << "the tower's shadow falls across the view";
  gatherer.clearShadowReceivers();
}

TEST_F(BatchTest, LetsGoOfMeshesNoLongerDrawn) {
  engine::MeshRenderer& r = place(ball, {0, 0, 10});
  gather();
  std::weak_ptr<const engine::Mesh> watch = ball;
  r.mesh = cube;
  ball.reset();
  gather();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
