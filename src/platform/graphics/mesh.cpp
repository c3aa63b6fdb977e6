/*
 * Builds triangle meshes from simple shapes and keeps finished ones by name. Most MeshBuilder
 * shapes work out corners in local space and hand them to emitFace, which places them, settles the
 * winding and adds vertices of their own for each face; append copies a finished mesh instead.
 * Both depend on the placement and normal matrix last set by at. build returns a copy with bounds,
 * and MeshLibrary runs a registered factory on the first get and shares the result from then on.
 */
#include "platform/graphics/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Mesh::computeBounds() {
  // Without this, an empty mesh would keep the infinite starting limits as its box.
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3{};
    return;
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
  for (const Vec3& p : positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  boundsMin = lo;
  boundsMax = hi;
}

// Reports the first failure only. The size checks come before the index check, so an index that
// passes is valid for normals and colours as well as positions.
std::string Mesh::validate() const {
  const std::string who = "mesh '" + name + "': ";
  if (positions.empty() || indices.empty()) return who + "has no triangles";
  if (normals.size() != positions.size()) return who + "has " + std::to_string(normals.size()) +
                                                 " normals for " + std::to_string(positions.size()) + " vertices";
  if (colors.size() != positions.size()) return who + "has " + std::to_string(colors.size()) +
                                                " colours for " + std::to_string(positions.size()) + " vertices";
  if (indices.size() % 3 != 0) return who + "has an index count that is not a multiple of 3";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= positions.size()) return who + "index " + std::to_string(i) + " is out of range";
  for (const Vec3& p : positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return who + "has a position that is not finite";
  return {};
}

namespace {

/// The 3x3 part of a matrix as the inverse transpose, kept in a Mat4, for normals.
Mat4 normalMatrixOf(const Mat4& m) {
  // Normals need the inverse transpose to stay at right angles to a surface under uneven scale.
  // Scaling x by 2 turns the tangent (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0) becomes
  // (0.5, 1, 0), and their dot product is still 0.
  Mat4 upper = m;
  // Elements 12 to 14 hold the translation, which must not affect directions.
  upper.m[12] = upper.m[13] = upper.m[14] = 0;
  Mat4 inv = upper.inverse();
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.at(r, c) = inv.at(c, r);
  return t;
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

MeshBuilder& MeshBuilder::at(Vec3 position, Quat rotation, Vec3 scaleBy) {
  return at(Mat4::trs(position, rotation, scaleBy));
}

// Replaces the earlier placement rather than adding to it, and leaves shapes already added where
// they are. The normal matrix is derived here so that the two always match.
MeshBuilder& MeshBuilder::at(const Mat4& transform) {
  placement_ = transform;
  normalMatrix_ = normalMatrixOf(transform);
  return *this;
}

namespace {

// Emits one flat polygon (a fan) with vertices in local space, ordered so that its normal points
// along `outward` (local space), whatever the order it was given in and whatever mirroring the
// placement has.
void emitFace(Mesh& mesh, const Mat4& placement, const Mat4& normalMatrix, std::vector<Vec3> local, Vec3 outward,
              Color color) {
  if (local.size() < 3) return;
  std::vector<Vec3> world;
  world.reserve(local.size());
  for (Vec3 p : local) world.push_back(placement.transformPoint(p));
  // The wanted direction goes through the normal matrix while the corners are already placed, so a
  // mirrored placement shows up as a disagreement between the two below.
  Vec3 want = normalMatrix.transformDirection(outward);
  Vec3 n{};
  // Newell's method: robust for any planar polygon, including degenerate first corners.
  for (size_t i = 0; i < world.size(); ++i) {
    Vec3 a = world[i], b = world[(i + 1) % world.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  // For a triangle this is cross(b - a, c - a), the front normal of the order we draw in.
  if (n.sqrLength() < 1e-16f) return;
  if (dot(n, want) < 0) {
    std::reverse(world.begin(), world.end());
    n = -n;
  }
  n = n.normalized();
  // Taken before the corners are added, since the indices below count from the face's first
  // vertex.
  auto base = static_cast<uint32_t>(mesh.positions.size());
  for (Vec3 p : world) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.colors.push_back(color);
  }
  // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4. Fanning from the first corner is why
  // the outline has to be convex.
  for (uint32_t i = 1; i + 1 < world.size(); ++i) {
    mesh.indices.push_back(base);
    mesh.indices.push_back(base + i);
    mesh.indices.push_back(base + i + 1);
  }
}

}  // namespace

MeshBuilder& MeshBuilder::box(Vec3 c, Vec3 size, Color color) { return taperedBox(c, size, 1, 1, color); }

// The scales apply to half extents: a box 4 wide with topScaleX 0.5 has a top reaching 1 to each
// side of its middle. topOffset shifts only the top corners, which leans the shape.
MeshBuilder& MeshBuilder::taperedBox(Vec3 c, Vec3 size, float topScaleX, float topScaleZ, Color color,
                                     Vec3 topOffset) {
  Vec3 h = size * 0.5f;
  float tx = h.x * topScaleX, tz = h.z * topScaleZ;
  Vec3 o = topOffset;
  // Bottom corners b0..b3 and top corners t0..t3, going round in the same order.
  Vec3 b[4] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
               {c.x + h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}};
  Vec3 t[4] = {{c.x - tx + o.x, c.y + h.y + o.y, c.z - tz + o.z}, {c.x + tx + o.x, c.y + h.y + o.y, c.z - tz + o.z},
               {c.x + tx + o.x, c.y + h.y + o.y, c.z + tz + o.z}, {c.x - tx + o.x, c.y + h.y + o.y, c.z + tz + o.z}};
  // Halfway along the leaning axis, so that mid - centre points out of each side even when the top
  // is shifted.
  Vec3 centre = c + Vec3{o.x, o.y, o.z} * 0.5f;
  emitFace(mesh_, placement_, normalMatrix_, {b[0], b[1], b[2], b[3]}, {0, -1, 0}, shade(color, 0.8f));
  emitFace(mesh_, placement_, normalMatrix_, {t[0], t[1], t[2], t[3]}, {0, 1, 0}, color);
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    std::vector<Vec3> side = {b[i], b[j], t[j], t[i]};
    Vec3 mid = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
    // Only when both scales are 0 do the top corners meet in one point. With just one at 0 the top
    // is a ridge, and two sides keep four corners of which two coincide; the normal still comes
    // out right.
    if (topScaleX <= 0 && topScaleZ <= 0) side = {b[i], b[j], t[i]};  // a pyramid: top corners meet
    emitFace(mesh_, placement_, normalMatrix_, side, mid - centre, color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::wedge(Vec3 c, Vec3 size, Color color) {
  Vec3 h = size * 0.5f;
  Vec3 b0{c.x - h.x, c.y - h.y, c.z - h.z}, b1{c.x + h.x, c.y - h.y, c.z - h.z};
  Vec3 b2{c.x + h.x, c.y - h.y, c.z + h.z}, b3{c.x - h.x, c.y - h.y, c.z + h.z};
  Vec3 t2{c.x + h.x, c.y + h.y, c.z + h.z}, t3{c.x - h.x, c.y + h.y, c.z + h.z};
  // For a size of 2 by 2 by 2 this is (0, 4, -4).
  Vec3 slope = cross(t3 - b0, b1 - b0);  // normal of the sloped face, pointing up and back
  if (slope.y < 0) slope = -slope;
  emitFace(mesh_, placement_, normalMatrix_, {b0, b1, b2, b3}, {0, -1, 0}, shade(color, 0.8f));
  emitFace(mesh_, placement_, normalMatrix_, {b0, b1, t2, t3}, slope, color);
  emitFace(mesh_, placement_, normalMatrix_, {b2, b3, t3, t2}, {0, 0, 1}, shade(color, 0.9f));
  // The ends are triangles because the wedge has no height at -z.
  emitFace(mesh_, placement_, normalMatrix_, {b1, b2, t2}, {1, 0, 0}, shade(color, 0.9f));
  emitFace(mesh_, placement_, normalMatrix_, {b0, b3, t3}, {-1, 0, 0}, shade(color, 0.9f));
  return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vec3 c, float radius, float height, int sides, Color color, float topRadius) {
  // Fewer than three sides would enclose nothing. A negative topRadius, the default, means
  // straight walls, while 0 brings the top to a point.
  sides = std::max(sides, 3);
  if (topRadius < 0) topRadius = radius;
  float y0 = c.y - height * 0.5f, y1 = c.y + height * 0.5f;
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    // The half step turns flat faces, not corners, towards the axes: four sides put corners at 45,
    // 135, 225 and 315 degrees. The radius reaches the corners, so with radius 1 those faces lie
    // about 0.71 from the centre.
    float a = 2 * kPi * (i + 0.5f) / sides;
    bottom.push_back({c.x + std::sin(a) * radius, y0, c.z + std::cos(a) * radius});
    top.push_back({c.x + std::sin(a) * topRadius, y1, c.z + std::cos(a) * topRadius});
  }
  emitFace(mesh_, placement_, normalMatrix_, bottom, {0, -1, 0}, shade(color, 0.8f));
  if (topRadius > 0) emitFace(mesh_, placement_, normalMatrix_, top, {0, 1, 0}, color);
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    Vec3 mid = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
    // Level even when the wall slopes, because emitFace uses only the side it points to and takes
    // the real normal from the corners.
    Vec3 out{mid.x - c.x, 0.0f, mid.z - c.z};
    if (topRadius > 0) emitFace(mesh_, placement_, normalMatrix_, {bottom[i], bottom[j], top[j], top[i]}, out, color);
    else emitFace(mesh_, placement_, normalMatrix_, {bottom[i], bottom[j], top[i]}, out, color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::cone(Vec3 base, float radius, float height, int sides, Color color) {
  // cylinder is centred on its height, so the base is raised by half: a cone of height 2 on y = 0
  // is centred at y = 1. The final 0 is the top radius, which leaves out the top face.
  return cylinder(base + Vec3{0, height * 0.5f, 0}, radius, height, sides, color, 0);
}

MeshBuilder& MeshBuilder::ball(Vec3 c, float radius, Color color, Vec3 stretch) {
  // Octahedron, each face split into four, corners pushed onto the sphere.
  const Vec3 v[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const int f[8][3] = {{2, 4, 0}, {2, 0, 5}, {2, 5, 1}, {2, 1, 4}, {3, 0, 4}, {3, 5, 0}, {3, 1, 5}, {3, 4, 1}};
  // Edge midpoints lie inside the sphere, (0.5, 0.5, 0) at length 0.71, so each is brought to unit
  // length first. The stretch comes after the radius and makes an ellipsoid.
  auto onSphere = [&](Vec3 p) {
    Vec3 n = p.normalized() * radius;
    return c + scale(n, stretch);
  };
  // Eight faces of four triangles each make 32 triangles and, with no shared corners, 96 vertices.
  for (const auto& face : f) {
    Vec3 a = v[face[0]], b = v[face[1]], d = v[face[2]];
    Vec3 ab = (a + b) * 0.5f, bd = (b + d) * 0.5f, da = (d + a) * 0.5f;
    const Vec3 tris[4][3] = {{a, ab, da}, {ab, b, bd}, {da, bd, d}, {ab, bd, da}};
    for (const auto& t : tris) {
      Vec3 p0 = onSphere(t[0]), p1 = onSphere(t[1]), p2 = onSphere(t[2]);
      Vec3 mid = (p0 + p1 + p2) / 3.0f;
      // Slightly lighter on top so the round shape reads even without lighting.
      float light = 0.9f + 0.1f * std::clamp((mid.y - c.y) / (radius * stretch.y + 1e-6f), -1.0f, 1.0f);
      // The brightness is about 0.9 at mid height and stays between 0.8 and 1. The small term in
      // its divisor avoids dividing by zero for a flat or zero-sized ball.
      emitFace(mesh_, placement_, normalMatrix_, {p0, p1, p2}, mid - c, shade(color, light));
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::plane(Vec3 c, float sizeX, float sizeZ, Color color) {
  float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
  emitFace(mesh_, placement_, normalMatrix_,
           {{c.x - hx, c.y, c.z - hz}, {c.x + hx, c.y, c.z - hz}, {c.x + hx, c.y, c.z + hz}, {c.x - hx, c.y, c.z + hz}},
           {0, 1, 0}, color);
  return *this;
}

MeshBuilder& MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // The direction comes from the corners' own order, so that order decides the front; emitFace
  // reverses it only under a mirroring placement.
  emitFace(mesh_, placement_, normalMatrix_, {a, b, c}, cross(b - a, c - a), color);
  return *this;
}

MeshBuilder& MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  // Only a, b and c set the facing, so they must not lie on one line, and d belongs in their
  // plane.
  emitFace(mesh_, placement_, normalMatrix_, {a, b, c, d}, cross(b - a, c - a), color);
  return *this;
}

MeshBuilder& MeshBuilder::polygon(std::vector<Vec3> corners, Vec3 outward, Color color) {
  emitFace(mesh_, placement_, normalMatrix_, std::move(corners), outward, color);
  return *this;
}

// Bypasses emitFace, so shared vertices and smooth normals survive. `other` must have a normal for
// each position; missing colours fall back to the default Color.
MeshBuilder& MeshBuilder::append(const Mesh& other) {
  auto base = static_cast<uint32_t>(mesh_.positions.size());
  bool mirrored = false;
  {
    const Mat4& m = placement_;
    Vec3 x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]}, z{m.m[8], m.m[9], m.m[10]};
    // The sign of the determinant: a scale of (-1, 1, 1) gives -1. Mirroring flips the winding, so
    // the last two indices of each triangle are swapped below to keep its front outside.
    mirrored = dot(cross(x, y), z) < 0;
  }
  for (size_t i = 0; i < other.positions.size(); ++i) {
    mesh_.positions.push_back(placement_.transformPoint(other.positions[i]));
    mesh_.normals.push_back(normalMatrix_.transformDirection(other.normals[i]).normalized());
    mesh_.colors.push_back(i < other.colors.size() ? other.colors[i] : Color{});
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    mesh_.indices.push_back(base + other.indices[i]);
    mesh_.indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    mesh_.indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  return *this;
}

Mesh MeshBuilder::build() const {
  // Bounds are set on the copy, so the builder can take more shapes and build again.
  Mesh out = mesh_;
  out.computeBounds();
  return out;
}

MeshLibrary& MeshLibrary::global() {
  static MeshLibrary library;
  return library;
}

void MeshLibrary::define(std::string name, Factory factory) {
  std::lock_guard lock(mutex_);
  // The whole entry is replaced, so a mesh already made is dropped and the next get runs the new
  // factory. Holders of the old mesh keep it alive through their own pointers.
  entries_[std::move(name)] = Entry{std::move(factory), nullptr};
}

void MeshLibrary::put(std::string name, std::shared_ptr<const Mesh> mesh) {
  std::lock_guard lock(mutex_);
  entries_[std::move(name)] = Entry{nullptr, std::move(mesh)};
}

std::shared_ptr<const Mesh> MeshLibrary::get(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  if (!it->second.mesh && it->second.factory) {
    // Runs with the lock held: other threads wait, while the recursive mutex lets the factory ask
    // for other meshes. It must not ask for its own name, whose mesh is still unset, or it would
    // be called again without end. Entries it adds do not disturb `it`, since map iterators
    // survive insertion.
    Mesh made = it->second.factory();
    if (made.name.empty()) made.name = std::string(name);
    // Covers factories that fill a Mesh by hand instead of using build.
    made.computeBounds();
    it->second.mesh = std::make_shared<const Mesh>(std::move(made));
  }
  return it->second.mesh;
}

bool MeshLibrary::contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // True for a mesh that is registered but not yet made; the factory is not run.
  return entries_.find(name) != entries_.end();
}

std::vector<std::string> MeshLibrary::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // The map keeps its keys sorted, so the names come out in order.
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

}  // namespace engine
