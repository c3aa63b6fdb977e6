#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color_math.h"
#include "platform/core/math.h"

namespace engine {

/// Triangle geometry with a colour per vertex; shared by every renderer that shows it.
/// Triangles wind clockwise seen from the front (our left-handed frame).
struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;    // one per position, unit length
  std::vector<Color> colors;    // one per position
  std::vector<uint32_t> indices;  // three per triangle
  Vec3 boundsMin, boundsMax;    // axis-aligned box around the positions, local space

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  Vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  /// Radius of the sphere around boundsCenter() that holds every vertex.
  float boundsRadius() const { return (boundsMax - boundsMin).length() * 0.5f; }
  /// Recomputes the bounds from the positions.
  void computeBounds();
  /// A one-line reason why the mesh cannot be drawn, or empty when it is well formed.
  std::string validate() const;
};

/// Makes meshes from boxes, prisms and the like. Faces are flat-shaded (each face has its own
/// vertices) for the blocky look. Shapes are placed by `at`, a local transform, so parts can be
/// posed and tilted as they are added.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = {});

  /// The transform applied to the shapes that follow (identity by default).
  MeshBuilder& at(Vec3 position, Quat rotation = Quat::identity(), Vec3 scaleBy = Vec3::one());
  MeshBuilder& at(const Mat4& transform);
  const Mat4& placement() const { return placement_; }

  /// A box of `size` centred on `center`.
  MeshBuilder& box(Vec3 center, Vec3 size, Color color);
  /// A box whose top face is `topScale` (x, z) times its bottom face: tapers, roofs, snouts.
  MeshBuilder& taperedBox(Vec3 center, Vec3 size, float topScaleX, float topScaleZ, Color color,
                          Vec3 topOffset = {});
  /// A wedge: a box whose top rises from 0 at -z to the full height at +z (ramps, roofs).
  MeshBuilder& wedge(Vec3 center, Vec3 size, Color color);
  /// An upright prism with `sides` faces (a low-poly cylinder) of radius and height, centred.
  MeshBuilder& cylinder(Vec3 center, float radius, float height, int sides, Color color,
                        float topRadius = -1);
  /// An upright cone or pyramid with `sides` faces, base centred on `base`.
  MeshBuilder& cone(Vec3 base, float radius, float height, int sides, Color color);
  /// A low-poly ball (an octahedron subdivided once) of radius, stretched by `stretch`.
  MeshBuilder& ball(Vec3 center, float radius, Color color, Vec3 stretch = Vec3::one());
  /// A flat quad facing up, centred, of size x by z.
  MeshBuilder& plane(Vec3 center, float sizeX, float sizeZ, Color color);
  /// One flat triangle (clockwise seen from the front).
  MeshBuilder& triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  /// One flat quad a-b-c-d (clockwise seen from the front).
  MeshBuilder& quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  /// One flat polygon (a convex outline, in either order) whose front faces along `outward`.
  MeshBuilder& polygon(std::vector<Vec3> corners, Vec3 outward, Color color);
  /// Appends another mesh as it is, placed by the current transform.
  MeshBuilder& append(const Mesh& other);

  /// The mesh made so far, with bounds.
  Mesh build() const;
  std::shared_ptr<const Mesh> share() const { return std::make_shared<const Mesh>(build()); }

 private:
  Mesh mesh_;
  Mat4 placement_;
  Mat4 normalMatrix_;
};

/// Meshes by name, made on first use by the factory registered for the name, then shared.
/// Content registers the factories; renderers ask by name. Safe to use from the loader thread.
class MeshLibrary {
 public:
  using Factory = std::function<Mesh()>;

  /// The process-wide library.
  static MeshLibrary& global();

  /// Registers how to make the mesh called `name` (replacing an earlier factory and mesh).
  void define(std::string name, Factory factory);
  /// Stores a ready mesh under `name`.
  void put(std::string name, std::shared_ptr<const Mesh> mesh);
  /// The mesh called `name`, made now when needed; null for an unknown name.
  std::shared_ptr<const Mesh> get(std::string_view name);
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    Factory factory;
    std::shared_ptr<const Mesh> mesh;
  };
  mutable std::recursive_mutex mutex_;  // a factory may ask for other meshes
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
