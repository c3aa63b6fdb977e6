/*
 * Checks the mesh library and the animal and pedestrian models built from it. One test reads the
 * raw arrays of each registered mesh; the others build models in a world and measure them with
 * worldBounds, which carries vertices through each object's transform. The ground test takes its
 * models from a list of factories, so one loop covers all the kinds. The dinosaur test first
 * gathers a colour and a size for each animal, then compares them in pairs.
 */
#include "content/meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/graphics/animal_pose.h"
#include "platform/graphics/mesh_renderer.h"
#include "support/test_world.h"

using engine::Vec3;

namespace {

TEST(ContentMeshesTest, EveryMeshIsWellFormedAndOfASensibleSize) {
  // The library is filled before its names are read. The count check below keeps the loop from
  // passing merely because there was little to look at.
  content::defineMeshes();
  auto names = engine::MeshLibrary::global().names();
  ASSERT_GT(names.size(), 100u);
  for (const std::string& name : names) {
    auto m = content::mesh(name);
    ASSERT_TRUE(m) << name;
    EXPECT_EQ(m->validate(), "") << name;
    EXPECT_EQ(m->name, name);
    Vec3 size = m->boundsMax - m->boundsMin;
    // The three extents are summed so that a flat mesh passes: 1 by 0 by 1 gives 2. The upper
    // limit applies to the longest side alone.
    EXPECT_GT(size.x + size.y + size.z, 0.1f) << name;
    EXPECT_LT(std::max({size.x, size.y, size.z}), 60.0f) << name;  // nothing is bigger than a tower
    size_t flipped = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
      // The corner order gives the face direction: (0,0,0), (1,0,0), (0,1,0) yields (0,0,1). If
      // the first corner's stored normal is (0,0,-1), the dot product is -1 and the triangle
      // counts as flipped.
      Vec3 n = engine::cross(b - a, c - a);
      // A triangle with almost no area has no dependable direction, so it is passed over.
      if (n.length() > 1e-7f && engine::dot(n, m->normals[m->indices[i]]) < 0) ++flipped;
    }
    EXPECT_EQ(flipped, 0u) << name << ": triangles wound against their normals would be culled";
  }
  for (const std::string& name : content::cityMeshNames()) EXPECT_TRUE(content::mesh(name)) << name;
}

/// World-space bounds of every mesh under `root`.
std::pair<Vec3, Vec3> worldBounds(engine::GameObject& root) {
  // The box starts inside out so that the first vertex replaces both corners. With no mesh under
  // the root it stays that way, and the ground test then fails on lo.y.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  // The lambda calls itself for the children, which needs a named std::function. Children are
  // visited even when their parent has no mesh.
  std::function<void(engine::GameObject&)> grow = [&](engine::GameObject& o) {
    if (auto* r = o.getComponent<engine::MeshRenderer>(); r && r->resolve()) {
      engine::Mat4 w = o.transform().localToWorld();
      for (const Vec3& p : r->resolve()->positions) {
        Vec3 q = w.transformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
    }
    for (auto* c : o.children()) grow(*c);
  };
  grow(root);
  return {lo, hi};
}

// `make` builds under the parent it is given and returns the model object. The ground test
// measures the parent but reads the pose from the returned object.
struct Model {
  std::string name;
  std::function<engine::GameObject&(engine::GameObject&)> make;
};

std::vector<Model> allModels() {
  std::vector<Model> out;
  // Each factory captures i by value, because it runs only after this loop has ended.
  for (int i = 0; i < content::kDinosaurCount; ++i)
    out.push_back({"dinosaur " + std::to_string(i), [i](engine::GameObject& p) -> engine::GameObject& {
                     return content::makeDinosaurModel(p, i);
                   }});
  for (int i = 0; i < content::kGorillaCount; ++i)
    out.push_back({"gorilla " + std::to_string(i),
                   [i](engine::GameObject& p) -> engine::GameObject& { return content::makeGorillaModel(p, i); }});
  for (int i = 0; i < content::kSnakeCount; ++i)
    out.push_back({"snake " + std::to_string(i),
                   [i](engine::GameObject& p) -> engine::GameObject& { return content::makeSnakeModel(p, i); }});
  // The eight pedestrians are two groups of four: i = 6 passes true and 2, while i = 2 passes
  // false and 2.
  for (int i = 0; i < 8; ++i)
    out.push_back({"pedestrian " + std::to_string(i), [i](engine::GameObject& p) -> engine::GameObject& {
                     return content::makePedestrianModel(p, i >= 4, i % 4);
                   }});
  return out;
}

TEST(ContentModelsTest, EveryModelStandsOnTheGroundWithItsPartsRigged) {
  auto world = testing_support::makeWorld();
  for (const Model& m : allModels()) {
    engine::GameObject& root = world->createObject(m.name);
    engine::GameObject& model = m.make(root);
    auto* pose = model.getComponent<engine::AnimalPose>();
    ASSERT_TRUE(pose) << m.name;
    EXPECT_TRUE(pose->body) << m.name;
    EXPECT_TRUE(!pose->legs.empty() || !pose->segments.empty()) << m.name << " has nothing to move along with";
    auto [lo, hi] = worldBounds(root);
    EXPECT_NEAR(lo.y, 0, 0.06f) << m.name << " floats or sinks";
    EXPECT_GT(hi.y, 0.3f) << m.name;
    // Every part the pose moves is a part of this model.
    for (const auto& leg : pose->legs) EXPECT_EQ(leg->parent()->parent(), &model) << m.name;
  }
}

TEST(ContentModelsTest, TheTenDinosaursLookDifferent) {
  // Each pair differs clearly in colour or in build: a player can tell them apart at a glance.
  struct Look {
    Vec3 colour, size;
  };
  std::vector<Look> looks;
  for (int i = 0; i < content::kDinosaurCount; ++i) {
    auto body = content::mesh("dino." + std::to_string(i) + ".body");
    ASSERT_TRUE(body);
    Vec3 sum{};
    // This becomes a plain mean over the vertices, so a densely modelled patch weighs more than
    // its area would suggest.
    for (const auto& c : body->colors) sum += Vec3{c.r, c.g, c.b};
    auto world = testing_support::makeWorld();
    engine::GameObject& root = world->createObject("Dino");
    content::makeDinosaurModel(root, i);
    auto [lo, hi] = worldBounds(root);
    looks.push_back({sum / static_cast<float>(body->colors.size()), hi - lo});
    EXPECT_FALSE(content::dinosaurName(i).empty());
  }
  for (int i = 0; i < content::kDinosaurCount; ++i)
    for (int k = i + 1; k < content::kDinosaurCount; ++k) {
      float colour = engine::distance(looks[i].colour, looks[k].colour);
      float build = engine::distance(looks[i].size, looks[k].size);
      // One clear difference is enough. Mean colours (0.5, 0.4, 0.3) and (0.6, 0.5, 0.3) are about
      // 0.141 apart, which passes even when the sizes are equal.
      EXPECT_TRUE(colour > 0.12f || build > 1.0f) << "dinosaurs " << i << " and " << k << " look alike";
    }
}

}  // namespace
