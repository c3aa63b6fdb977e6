/*
 * Checks that built meshes wind, light and bound their shapes properly, that validation names what
 * is wrong, and that the library shares what it makes. The shape tests run each solid through a
 * placement and hand the finished mesh, with a point known to be inside it, to one common helper.
 * The helper validates first and then compares winding, stored normal and outward direction
 * triangle by triangle. The remaining tests use simple boxes, so the expected numbers can be
 * worked out by hand.
 */
#include "platform/graphics/mesh.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;

namespace {

/// Every triangle's drawn front (cross(b - a, c - a)) agrees with its stored normal and faces
/// away from `inside`: what back-face culling and lighting rely on.
void expectFacesOutward(const Mesh& m, Vec3 inside, const std::string& what) {
  // Validation comes first because the loop below indexes positions and normals with the mesh's
  // own indices. A failure returns from this helper, not from the test that called it.
  ASSERT_EQ(m.validate(), "") << what;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    Vec3 n = engine::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. A pyramid's top shrinks to a point,
    // and normalising a cross product near zero would give no usable direction.
    if (n.length() < 1e-7f) continue;  // a sliver from a collapsed corner
    Vec3 stored = m.normals[m.indices[i]];
    // A dot product of 0.99 allows about 8 degrees between the two directions. The normal of the
    // triangle's first corner stands for the whole face.
    EXPECT_GT(engine::dot(n.normalized(), stored), 0.99f) << what << ", triangle " << i / 3;
    Vec3 centroid = (a + b + c) / 3.0f;
    EXPECT_GT(engine::dot(stored, centroid - inside), 0) << what << ", triangle " << i / 3 << " faces inwards";
  }
}

TEST(MeshBuilderTest, ShapesFaceOutwardWhereverTheyArePlaced) {
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    Vec3 inside;  // a point inside the shape, clear of every face
  };
  const Case shapes[] = {
      {"box", [](MeshBuilder& b) { b.box({}, {1, 2, 3}, {}); }, {}},
      {"tapered box", [](MeshBuilder& b) { b.taperedBox({}, {1, 1, 1}, 0.5f, 0.3f, {}); }, {}},
      {"pyramid", [](MeshBuilder& b) { b.taperedBox({}, {1, 1, 1}, 0, 0, {}); }, {}},
      {"wedge", [](MeshBuilder& b) { b.wedge({}, {2, 1, 3}, {}); }, {0, -0.25f, 0.75f}},
      {"cylinder", [](MeshBuilder& b) { b.cylinder({}, 0.5f, 2, 7, {}); }, {}},
      {"cone", [](MeshBuilder& b) { b.cone({0, -0.5f, 0}, 0.5f, 1, 5, {}); }, {}},
      {"ball", [](MeshBuilder& b) { b.ball({}, 1, {}, {1, 0.5f, 2}); }, {}},
  };
  struct Placement {
    const char* name;
    engine::Mat4 m;
  };
  // Each placement strains something else: the uneven stretch tilts normals unless they are
  // transformed differently from positions, and the negative x scale reverses the winding unless
  // the corner order is swapped back.
  const Placement placements[] = {
      {"as built", engine::Mat4::identity()},
      {"moved and turned", engine::Mat4::trs({3, -2, 5}, Quat::euler(30, 70, -20), Vec3::one())},
      {"stretched", engine::Mat4::trs({}, Quat::angleAxis(40, {1, 1, 0}), {3, 0.5f, 1})},
      {"mirrored", engine::Mat4::trs({1, 0, 0}, Quat::identity(), {-1, 1, 1})},
  };
  for (const Case& shape : shapes)
    for (const Placement& p : placements) {
      MeshBuilder b(shape.name);
      // The placement is set before the shape is added. The inside point goes through the same
      // matrix, so it stays inside the placed shape.
      b.at(p.m);
      shape.add(b);
      expectFacesOutward(b.build(), p.m.transformPoint(shape.inside), std::string(shape.name) + " " + p.name);
    }
}

TEST(MeshBuilderTest, AppendKeepsWindingUnderAMirror) {
  Mesh part = MeshBuilder("part").box({}, {1, 1, 1}, {}).build();
  MeshBuilder b("whole");
  // The unit box comes out spanning x from 3 to 5, mirrored about its centre at 4, which is
  // therefore the inside point.
  b.at(engine::Mat4::trs({4, 0, 0}, Quat::identity(), {-2, 1, 1}));
  b.append(part);
  expectFacesOutward(b.build(), {4, 0, 0}, "mirrored copy");
}

TEST(MeshBuilderTest, BoundsHoldEveryVertex) {
  // The box reaches half its size either side of its centre: x from 1 - 1 to 1 + 1, y from 2 - 2
  // to 2 + 2, z from 3 - 3 to 3 + 3.
  Mesh m = MeshBuilder("b").box({1, 2, 3}, {2, 4, 6}, {}).build();
  EXPECT_EQ(m.boundsMin, (Vec3{0, 0, 0}));
  EXPECT_EQ(m.boundsMax, (Vec3{2, 4, 6}));
  for (const Vec3& p : m.positions) EXPECT_LE(engine::distance(p, m.boundsCenter()), m.boundsRadius() + 1e-5f);
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
  Mesh good = MeshBuilder("good").box({}, {1, 1, 1}, {}).build();
  struct Case {
    const char* fault;
    std::function<void(Mesh&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"no triangles", [](Mesh& m) { m.indices.clear(); }, "has no triangles"},
      {"missing normals", [](Mesh& m) { m.normals.pop_back(); }, "normals for"},
      {"missing colours", [](Mesh& m) { m.colors.clear(); }, "colours for"},
      {"ragged indices", [](Mesh& m) { m.indices.push_back(0); }, "multiple of 3"},
      {"index out of range", [](Mesh& m) { m.indices[4] = 9999; }, "index 4 is out of range"},
      {"not a number", [](Mesh& m) { m.positions[0].x = std::nanf(""); }, "not finite"},
  };
  EXPECT_EQ(good.validate(), "");
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one fault cannot hide behind the one before it.
    Mesh m = good;
    c.spoil(m);
    std::string message = m.validate();
    EXPECT_NE(message.find("mesh 'good'"), std::string::npos) << c.fault;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.fault << ": " << message;
  }
}

TEST(MeshLibraryTest, MakesEachMeshOnceAndSharesIt) {
  engine::MeshLibrary library;
  int made = 0;
  library.define("cube", [&] {
    ++made;
    return MeshBuilder().box({}, {1, 1, 1}, {}).build();
  });
  auto first = library.get("cube");
  auto second = library.get("cube");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first->name, "cube");  // a factory that leaves the name empty gets the library's
  EXPECT_EQ(library.get("sphere"), nullptr);

  // Defining the name again replaces the mesh; holders of the old one keep it.
  library.define("cube", [] { return MeshBuilder("cube").box({}, {2, 2, 2}, {}).build(); });
  // The old pointer still shows a unit cube, reaching 0.5 from its centre; the new cube reaches 1.
  EXPECT_NE(library.get("cube"), first);
  EXPECT_EQ(first->boundsMax, (Vec3{0.5f, 0.5f, 0.5f}));
}

}  // namespace
