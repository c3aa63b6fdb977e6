/*
 * Checks how a world's mesh renderers become draw batches: which spheres a frustum keeps, how
 * renderers are grouped by mesh and blending, and which are skipped or cast shadows. The BatchTest
 * cases build small scenes with place() and read the resulting FrameBatches, whose view and shadow
 * batches both refer by first and count to one shared instance list. The last test builds a large
 * town and compares the gatherer's batches, order included, with those of a plain recursive walk
 * over all objects, from several camera poses, before and after the scene changes.
 */
#include "render/scene_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
  // The sphere at x = 6.5 has its centre (6.5 - 5.77) x cos 30 = 0.63 m outside the right plane,
  // less than its radius of 1, so it is kept. The one at z = -1 is 1.5 m behind the near plane at
  // 0.5, within its radius of 1.8.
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

// Tests recognise batches by mesh pointer, so scenes are built from these two shared meshes; a
// second cube built the same way would have another pointer.
class BatchTest : public ::testing::Test {
 protected:
  BatchTest() : world(testing_support::makeWorld()) {
    cube = MeshBuilder("cube").box({}, {1, 1, 1}, {}).share();
    ball = MeshBuilder("ball").ball({}, 0.5f, {}).share();
  }
  // The position is local, so with a parent it is subject to the parent's scale and rotation. The
  // renderer is returned so that a test can go on to change its tint, mesh or flags.
  engine::MeshRenderer& place(std::shared_ptr<const engine::Mesh> mesh, Vec3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world->createObject("Thing", parent);
    o.transform().setLocalPosition(at);
    return o.addComponent<engine::MeshRenderer>(std::move(mesh));
  }
  // With shadows on, the camera's own frustum also serves as the shadow box, so nothing outside
  // the view can cast here. Without them the gatherer gets a null shadow frustum.
  render::FrameBatches gather(bool withShadows = false) {
    render::Frustum view = render::Frustum::fromMatrix(cameraViewProj());
    render::FrameBatches out;
    gatherer.gather(*world, view, withShadows ? &view : nullptr, out);
    return out;
  }

  std::unique_ptr<engine::World> world;
  std::shared_ptr<const engine::Mesh> cube, ball;
  // Kept for the whole test, so a second gather() also shows what the gatherer holds on to from
  // the first.
  render::BatchGatherer gatherer;
};

TEST_F(BatchTest, OneBatchPerMeshAndMaterialWithTransparentOnesLast) {
  // Makes 25 cubes and 25 balls with x from -2 to 2 and z from 10 to 59, all inside the view. With
  // the see-through cube that gives 51 instances in three groups: opaque balls, opaque cubes and
  // blended cubes.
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
  // Only the first cube and the one behind the camera count as renderers. The disabled, inactive
  // and meshless ones, and the child of the hidden parent, are dropped before counting, so they do
  // not show up as culled either.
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
  // The matrix is stored by columns: elements 12 to 14 are the position, and 0 to 2 the x axis,
  // whose length is the scale. The parent's scale doubles the offset of 1, so z = 20 - 2 x 1 = 18.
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
  // The two opaque cubes share one batch and the blended ball has its own; switching castShadows
  // off does not split a view batch.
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
  // The prop at height 12 is above the receivers' view, whose upper edge at z = 8 is only 8 x tan
  // 30 = 4.6 m up, but its shadow drops straight through that view. The one at z = 60 is inside
  // the shadow box yet beyond the 30 m where shadows are wanted.
  const Case cases[] = {
      {"a prop in front", {0, 0, 10}, 1, true},
      {"a prop beyond the shadow reach", {0, 0, 60}, 1, false},
      {"a prop high over the view's near part", {0, 12, 8}, 1, true},  // its shadow falls on the ground below
      {"a prop off to the side", {20, 0, 10}, 1, false},
  };
  for (const Case& c : cases) {
    // A fresh world per case leaves the one prop as the only possible caster, so the number of
    // shadow batches answers the case. It must replace the fixture's world, because place()
    // creates its objects there.
    world = testing_support::makeWorld();
    engine::MeshRenderer& r = place(cube, c.at);
    r.gameObject().transform().setLocalScale({1, c.height, 1});
    gatherer.setShadowReceivers(render::Frustum::fromMatrix(Mat4::perspective(60, 1, 0.5f, 30) *
                                                            Mat4::view({}, Quat::identity())),
                                {0, -1, 0}, -1);
    // Wider and deeper than the receivers' frustum, so a prop can lie in the shadow box and still
    // be left out because of where its shadow falls.
    render::Frustum box = render::Frustum::fromMatrix(Mat4::perspective(120, 1, 0.5f, 100) * Mat4::view({}, Quat::identity()));
    render::FrameBatches out;
    gatherer.gather(*world, box, &box, out);
    EXPECT_EQ(out.shadow.size(), c.casts ? 1u : 0u) << c.what;
  }
  // A tall tower beside the view, with a low sun behind it: its long shadow reaches into the view.
  world = testing_support::makeWorld();
  // The cube stands from y = 0 to 30 at x = 18 to 22, while the view at z = 10 ends at x = 5.8.
  // The light sinks 0.5 m per metre towards -x, so from the top it travels (30 + 1) / 0.5 = 62 m
  // sideways before reaching y = -1.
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
  // A weak pointer does not keep the mesh alive. The next two lines drop the renderer's and the
  // fixture's references, so it expires only if the second gather() makes the gatherer give up its
  // own.
  std::weak_ptr<const engine::Mesh> watch = ball;
  r.mesh = cube;
  ball.reset();
  gather();
  EXPECT_TRUE(watch.expired());
}

}  // namespace

namespace {

/// What a frame draws, in order: per batch its mesh, whether it blends, and where each instance is.
struct Drawn {
  const engine::Mesh* mesh;
  bool transparent;
  std::vector<std::array<float, 4>> instances;  // x, y, z of the model's origin and the tint's alpha
  // Compares floats exactly and instances in order, so the gatherer must match the reference in
  // sequence and in the computed positions, not just in which objects it finds.
  bool operator==(const Drawn&) const = default;
};

// The list is either b.view or b.shadow; both index into b.instances, so the frame is passed along
// with it.
std::vector<Drawn> drawnOf(const render::FrameBatches& b, const std::vector<render::DrawBatch>& list) {
  std::vector<Drawn> out;
  for (const render::DrawBatch& batch : list) {
    Drawn d{batch.mesh, batch.transparent, {}};
    for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
      const render::InstanceData& inst = b.instances[i];
      d.instances.push_back({inst.model[12], inst.model[13], inst.model[14], inst.tint[3]});
    }
    out.push_back(std::move(d));
  }
  return out;
}

/// The reference: every renderer of the world tested alone, in hierarchy order, grouped by mesh
/// and material in order of first use with the blended groups last.
struct BruteForce {
  std::vector<Drawn> view, shadow;
};

void collect(engine::GameObject& o, const render::Frustum& view, const render::Frustum* shadow,
             const std::function<bool(Vec3, float)>& reaches, std::vector<Drawn>& seen, std::vector<Drawn>& cast) {
  // Leaving here also skips the children, so an inactive or destroyed object takes its whole
  // subtree out of the reference.
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  Mat4 w = o.transform().localToWorld();
  for (auto* r : o.getComponents<engine::MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    Vec3 c = w.transformPoint(r->mesh->boundsCenter());
    // The largest of the three axis scales keeps the sphere around the mesh when it is stretched
    // unevenly: a block scaled 8, 10, 8 has its radius multiplied by 10.
    float s = std::max({Vec3{w.m[0], w.m[1], w.m[2]}.length(), Vec3{w.m[4], w.m[5], w.m[6]}.length(),
                        Vec3{w.m[8], w.m[9], w.m[10]}.length()});
    float radius = r->mesh->boundsRadius() * s;
    bool transparent = r->tint.a < 0.999f;
    auto put = [&](std::vector<Drawn>& list, bool blend) {
      // A linear search keeps the groups in order of first use, which a map sorted by pointer
      // would lose. The order matters because the lists are compared element by element.
      auto it = std::find_if(list.begin(), list.end(), [&](const Drawn& d) { return d.mesh == r->mesh.get() && d.transparent == blend; });
      if (it == list.end()) it = list.insert(list.end(), Drawn{r->mesh.get(), blend, {}});
      it->instances.push_back({w.m[12], w.m[13], w.m[14], r->tint.a});
    };
    if (view.intersectsSphere(c, radius)) put(seen, transparent);
    // Tested apart from the view, since an object outside the view can still throw a shadow into
    // it. Blended renderers do not cast, so the cast list holds opaque groups only.
    if (shadow && r->castShadows && !transparent && shadow->intersectsSphere(c, radius) && reaches(c, radius)) put(cast, false);
  }
  for (engine::GameObject* child : o.children()) collect(*child, view, shadow, reaches, seen, cast);
}

BruteForce bruteForce(engine::World& world, const render::Frustum& view, const render::Frustum* shadow,
                      const render::Frustum& receivers, Vec3 lightDir) {
  BruteForce b;
  // As the gatherer's shadow test: the caster's sphere swept along the light down to y = -1.
  auto reaches = [&](Vec3 c, float r) {
    // The floor of 0.01 avoids dividing by zero when the light is level or points upwards.
    float down = std::max(-lightDir.y, 0.01f);
    // The light direction must have unit length for this to be metres. A sphere at height 20 with
    // radius 10 under the sun used below sweeps (20 + 10 + 1) / 0.8, about 39 m, and is tested as
    // one sphere 19.5 m along the light with radius 29.5. A caster wholly below y = -1 gets length
    // 0 and is tested where it stands.
    float length = std::min(std::max(c.y + r + 1, 0.0f) / down, 400.0f);
    return receivers.intersectsSphere(c + lightDir * (length * 0.5f), r + length * 0.5f);
  };
  for (engine::GameObject* root : world.roots()) collect(*root, view, shadow, reaches, b.view, b.shadow);
  // The partition must be stable, or the groups would lose their order of first use within the
  // opaque and the blended part.
  std::stable_partition(b.view.begin(), b.view.end(), [](const Drawn& d) { return !d.transparent; });
  return b;
}

TEST(CellCullingTest, FindsExactlyWhatTestingEachRendererAloneFindsFromEveryViewAndAfterChanges) {
  auto world = testing_support::makeWorld();
  auto cube = MeshBuilder("cube").box({0, 0.5f, 0}, {1, 1, 1}, {}).share();
  auto ball = MeshBuilder("ball").ball({}, 0.5f, {}).share();
  auto ground = MeshBuilder("ground").box({}, {800, 0.2f, 800}, {}).share();
  world->createObject("Ground").addComponent<engine::MeshRenderer>(ground);
  // A town of 40 by 40 blocks 12 m apart, 600 m across around the origin: buildings of many
  // heights, props on street corners (some under a parent block), a few see-through ones.
  std::vector<engine::GameObject*> things;
  for (int i = 0; i < 1600; ++i) {
    // Columns and rows lie 15 m apart, so x and z run from -300 to 285.
    float x = static_cast<float>(i % 40) * 15 - 300, z = static_cast<float>(i / 40) * 15 - 300;
    engine::GameObject& block = world->createObject("Block");
    block.transform().setLocalPosition({x, 0, z});
    // Heights run from 3 to 42 m. The cube mesh is centred at y = 0.5, so its base stays on y = 0
    // however tall the block gets.
    block.transform().setLocalScale({8, static_cast<float>(3 + (i * 7) % 40), 8});
    auto& r = block.addComponent<engine::MeshRenderer>(cube);
    if (i % 97 == 0) r.tint = {1, 1, 1, 0.5f};
    if (i % 13 == 0) r.castShadows = false;
    engine::GameObject& prop = world->createObject("Prop", i % 3 == 0 ? &block : nullptr);
    // Sets the world position, so a prop under a scaled block still lands 6 m from the block's
    // centre on both axes. The small local scale below then offsets the scale inherited from the
    // block: 8 x 0.1 = 0.8 m wide.
    prop.transform().setPosition({x + 6, 0, z + 6});
    if (i % 3 == 0) prop.transform().setLocalScale({0.1f, 0.05f, 0.1f});
    prop.addComponent<engine::MeshRenderer>(i % 2 ? ball : cube);
    // Holds the props alone, so the later moves, hiding and destruction act on props and leave the
    // blocks as they are.
    things.push_back(&prop);
  }

  struct Pose {
    const char* what;
    Vec3 eye;
    Vec3 look;
    float fov, farZ;
  };
  const Pose poses[] = {
      {"on a street, level", {2, 2, 3}, {0, 0, 1}, 60, 250},
      {"on a street, short reach", {2, 2, 3}, {1, 0, 0.3f}, 60, 60},
      {"high over the town, looking down", {0, 200, 0}, {0.1f, -1, 0.2f}, 60, 400},
      {"at a corner looking inwards", {-310, 30, -310}, {1, -0.3f, 1}, 70, 400},
      {"just outside, looking away", {320, 5, 0}, {1, 0, 0}, 60, 250},
      {"on a cell's edge, wide", {32, 1.5f, 64}, {-1, -0.1f, 0}, 100, 150},
      {"straight down", {10, 80, 10}, {0, -1, 0.001f}, 40, 120},
  };
  const Vec3 sun = Vec3{0.45f, -0.8f, 0.4f}.normalized();
  // One gatherer serves all poses and both states of the scene, so anything it keeps from an
  // earlier gather would show up as a difference.
  render::BatchGatherer gatherer;
  auto check = [&](const std::string& when) {
    for (const Pose& p : poses) {
      // An up vector parallel to the look direction gives no usable rotation, so nearly vertical
      // looks use forward instead. The pose high over the town has y = -0.976 and still uses up;
      // the one straight down does not.
      Mat4 camera = Mat4::view(p.eye, Quat::lookRotation(p.look.normalized(), std::fabs(p.look.normalized().y) > 0.99f ? Vec3::forward() : Vec3::up()));
      render::Frustum view = render::Frustum::fromMatrix(Mat4::perspective(p.fov, 16.0f / 9, 0.3f, p.farZ) * camera);
      // Same camera as the view but always ending at 60 m, so shadows are wanted only nearby even
      // when the view reaches 400 m.
      render::Frustum receivers = render::Frustum::fromMatrix(Mat4::perspective(p.fov, 16.0f / 9, 0.3f, 60) * camera);
      Quat toLight = Quat::lookRotation(sun, Vec3::up());
      // A box 140 m wide and high around a point 40 m ahead of the eye. It starts 220 m back
      // towards the sun, so that tall or distant casters between the sun and the view are inside.
      render::Frustum shadow = render::Frustum::fromMatrix(Mat4::orthographic(-70, 70, -70, 70, -220, 70) * Mat4::view(p.eye + p.look.normalized() * 40, toLight));
      gatherer.setShadowReceivers(receivers, sun, -1);
      render::FrameBatches out;
      gatherer.gather(*world, view, &shadow, out);
      BruteForce want = bruteForce(*world, view, &shadow, receivers, sun);
      EXPECT_EQ(drawnOf(out, out.view), want.view) << p.what << ", " << when;
      EXPECT_EQ(drawnOf(out, out.shadow), want.shadow) << p.what << " (shadows), " << when;
      size_t seen = 0;
      for (const Drawn& d : want.view) seen += d.instances.size();
      // Culled counts against the view alone: a renderer drawn only into the shadow list is still
      // counted as culled.
      EXPECT_EQ(out.stats.culled, out.stats.renderers - seen) << p.what << ", " << when;
    }
  };
  check("at rest");

  // Props walk across cells, some far; blocks are hidden, shown again, recoloured and destroyed;
  // new ones arrive.
  for (size_t i = 0; i < things.size(); i += 7) things[i]->transform().translate({static_cast<float>(i % 90) - 45, 0, 41}, engine::Space::World);
  for (size_t i = 3; i < things.size(); i += 50) things[i]->setActive(false);
  // Shows half of the props just hidden again before any gather: 3 and 103 come back, 53 and 153
  // stay hidden.
  for (size_t i = 3; i < things.size(); i += 100) things[i]->setActive(true);
  for (size_t i = 5; i < things.size(); i += 61) world->destroy(*things[i]);
  // These indices must not hit a prop destroyed by the line above. The strides of 61 and 71 first
  // meet at index 2567, past the 1600 props; check this again when changing a start, a stride or
  // the size of the town.
  for (size_t i = 11; i < things.size(); i += 71) things[i]->getComponent<engine::MeshRenderer>()->tint.a = 0.4f;
  for (int i = 0; i < 30; ++i) {
    engine::GameObject& o = world->createObject("Newcomer");
    o.transform().setLocalPosition({static_cast<float>(i) * 3, 0, 20});
    o.addComponent<engine::MeshRenderer>(ball);
  }
  testing_support::run(*world, 1);
  check("after changes");
  check("a frame later");
}

}  // namespace
