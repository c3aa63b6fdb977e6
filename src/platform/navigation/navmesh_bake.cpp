/*
 * Turns a scene's colliders into the triangles and upright prisms a navmesh is baked from, and
 * hashes them to tell whether stored tiles still match. gatherGeometry picks the colliders and
 * passes them to one GeometryBuilder, which appends to a single NavGeometry whose areas, bounds
 * and spans run parallel to its triangles. bakeHash then reads that geometry in stored order, so
 * the same colliders gathered in another order can give another hash. The remaining pieces serve
 * the Detour tile cache: storing layers, flagging polygons, and dropping a navmesh while keeping
 * its obstacles for the next one.
 */
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/navigation/nav_native.h"
#include "platform/core/object.h"

namespace engine::detail {

namespace {

// The walk starts at the object itself, so its own components count as well as its ancestors'.
bool hasAbove(const GameObject& object, bool (*test)(const GameObject&)) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (test(*o)) return true;
  return false;
}

// A disabled surface does not end the walk in hasAbove: an enabled one higher up still makes the
// object ground.
bool isSurface(const GameObject& o) {
  auto* s = o.getComponent<NavSurface>();
  return s && s->enabled();
}

// The enabled state is ignored on purpose of the rule, so a disabled NavObstacle also keeps its
// colliders out of the bake and can be enabled later without a new one.
bool isCarved(const GameObject& o) { return o.getComponent<NavObstacle>() != nullptr; }

// Appends triangles and works out their areas: ground is walkable where it is flat enough
// (either winding counts, so a mesh modelled facing down still walks); obstacles never are.
class GeometryBuilder {
 public:
  GeometryBuilder(NavGeometry& g, const NavSettings& s)
      : g_(g), minUp_(std::cos(s.maxSlope * kDegToRad)), climb_(s.agentClimb), cellHeight_(s.cellHeight) {}

  void addTriangles(const std::vector<Vec3>& points, const std::vector<int>& indices, bool ground) {
    // Taken before the new vertices go in: it shifts the caller's indices, which count from 0, to
    // where these points land in the shared array.
    const int base = static_cast<int>(g_.vertices.size() / 3);
    for (Vec3 p : points) {
      if (!first_) {
        for (int i = 0; i < 3; ++i) g_.min[i] = g_.max[i] = (&p.x)[i];
        first_ = true;
      }
      for (int i = 0; i < 3; ++i) {
        g_.min[i] = std::min(g_.min[i], (&p.x)[i]);
        g_.max[i] = std::max(g_.max[i], (&p.x)[i]);
      }
      g_.vertices.insert(g_.vertices.end(), {p.x, p.y, p.z});
    }
    // An incomplete triple at the end of the indices is dropped.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      Vec3 a = points[indices[t]], b = points[indices[t + 1]], c = points[indices[t + 2]];
      Vec3 n = cross(b - a, c - a);
      float length = n.length();
      // Comparing with minUp_ * length saves normalizing n. With maxSlope 45, minUp_ is about
      // 0.707: a 30 degree slope (0.866) passes, a 60 degree one (0.5) does not. A triangle
      // without area has length 0 and is not walkable.
      bool flat = length > 0 && std::fabs(n.y) >= minUp_ * length;
      g_.triangles.insert(g_.triangles.end(), {base + indices[t], base + indices[t + 1], base + indices[t + 2]});
      g_.areas.push_back(ground && flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
      g_.bounds.insert(g_.bounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                         std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
      if (ground && flat) g_.hasGround = true;
    }
  }

  // A box given by its centre and half extents in a frame.
  void addBox(const Mat4& frame, Vec3 center, Vec3 half, bool ground) {
    // Bits 0, 1 and 2 of a corner's number choose the positive side in x, y and z, so corner 5 is
    // +x, -y, +z. The order of the loop below must match these indices.
    static const std::vector<int> kFaces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
      Vec3 local{center.x + (i & 1 ? half.x : -half.x), center.y + (i & 2 ? half.y : -half.y),
                 center.z + (i & 4 ? half.z : -half.z)};
      corners.push_back(frame.transformPoint(local));
    }
    addTriangles(corners, kFaces, ground);
    addVolume(corners, ground);
  }

  // The upright prism around `corners`: its floor (a hollow's) is cleared; on ground the top
  // stays walkable.
  void addVolume(std::vector<Vec3> corners, bool ground) {
    NavGeometry::Volume v;
    v.bottom = v.top = corners[0].y;
    for (Vec3 c : corners) {
      v.bottom = std::min(v.bottom, c.y);
      v.top = std::max(v.top, c.y);
    }
    v.bottom -= cellHeight_;
    // Lowers the prism's top clear of the surface agents walk on. With the default settings a
    // ground box from 0 to 3 m gives a prism from -0.2 to 2.4 m.
    if (ground) v.top -= std::max(climb_, 2 * cellHeight_);
    // A thin ground slab has no inside to clear: 0.3 m thick from 0, its top would be at -0.3,
    // below its bottom at -0.2.
    if (v.top <= v.bottom) return;
    // The convex hull of the corners seen from above (monotone chain).
    std::sort(corners.begin(), corners.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive for a left turn in the x-z plane. Popping on 0 too removes collinear and repeated
    // points, such as an upright box's top corners above its bottom ones.
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(2 * corners.size());
    size_t k = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      while (k >= 2 && turn(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
      hull[k++] = corners[i];
    }
    // The way back closes the hull; `lower` keeps it from popping points of the first chain.
    for (size_t i = corners.size() - 1, lower = k + 1; i > 0; --i) {
      while (k >= lower && turn(hull[k - 2], hull[k - 1], corners[i - 1]) <= 0) --k;
      hull[k++] = corners[i - 1];
    }
    // The last point repeats the first, so it goes.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return;
    v.bounds[0] = v.bounds[2] = hull[0].x;
    v.bounds[1] = v.bounds[3] = hull[0].z;
    for (Vec3 c : hull) {
      v.footprint.insert(v.footprint.end(), {c.x, v.bottom, c.z});
      v.bounds[0] = std::min(v.bounds[0], c.x);
      v.bounds[1] = std::min(v.bounds[1], c.z);
      v.bounds[2] = std::max(v.bounds[2], c.x);
      v.bounds[3] = std::max(v.bounds[3], c.z);
    }
    g_.volumes.push_back(std::move(v));
  }

  void addCollider(const Collider& c) {
    const size_t firstTriangle = g_.areas.size(), firstVolume = g_.volumes.size();
    addShape(c);
    // The collider's footprint, so that a bake for a body that tramples small things can leave it out.
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (size_t t = firstTriangle; t < g_.areas.size(); ++t)
      for (int i = 0; i < 4; ++i) box[i] = i < 2 ? std::min(box[i], g_.bounds[t * 4 + i]) : std::max(box[i], g_.bounds[t * 4 + i]);
    const bool ground = hasAbove(c.gameObject(), isSurface);
    // Ground gets the largest float, so no size threshold leaves it out. An obstacle 0.4 by 3 m
    // across gets 3.
    const float span = ground ? std::numeric_limits<float>::max() : std::max(box[2] - box[0], box[3] - box[1]);
    // Fills in just the new triangles, which holds as long as spans was as long as areas before
    // this collider.
    g_.spans.resize(g_.areas.size(), span);
    for (size_t v = firstVolume; v < g_.volumes.size(); ++v) g_.volumes[v].span = span;
  }

 private:
  void addShape(const Collider& c) {
    const GameObject& o = c.gameObject();
    const Transform& t = o.transform();
    const Mat4 frame = t.localToWorld();
    const bool ground = hasAbove(o, isSurface);
    switch (c.kind()) {
      case Collider::Kind::Box: {
        auto& box = static_cast<const BoxCollider&>(c);
        addBox(frame, box.center(), box.size() * 0.5f, ground);
        break;
      }
      case Collider::Kind::Sphere: {
        // Baked as the cube around it: a little more is blocked than the sphere covers.
        auto& s = static_cast<const SphereCollider&>(c);
        Vec3 scale = t.lossyScale();
        // The largest scale by magnitude covers the sphere on each axis, mirrored ones included:
        // radius 0.5 at scale (1, 2, -3) gives 1.5. Centre and radius are then in world space,
        // hence the identity frame.
        float r = s.radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        addBox(Mat4::identity(), frame.transformPoint(s.center()), {r, r, r}, ground);
        break;
      }
      case Collider::Kind::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        Vec3 half{cap.radius(), cap.radius(), cap.radius()};
        // A height below the diameter still leaves a full sphere: radius 0.5 and height 0.6 give
        // 0.5, height 2 gives 1.
        float along = std::max(cap.height() * 0.5f, cap.radius());
        (cap.direction() == 0 ? half.x : cap.direction() == 1 ? half.y : half.z) = along;
        addBox(frame, cap.center(), half, ground);
        break;
      }
      // A mesh adds triangles but no prism, since its hull could cover open space such as a
      // doorway.
      case Collider::Kind::Mesh: {
        auto& m = static_cast<const MeshCollider&>(c);
        if (!m.mesh()) break;
        std::vector<Vec3> points;
        points.reserve(m.mesh()->vertices.size());
        for (Vec3 v : m.mesh()->vertices) points.push_back(frame.transformPoint(v));
        addTriangles(points, m.mesh()->indices, ground);
        break;
      }
    }
  }

  NavGeometry& g_;
  float minUp_;  // the up component of the steepest walkable normal
  float climb_, cellHeight_;  // metres
  // True once a first vertex has seeded the bounds.
  bool first_ = false;
};

// Rasterizes one tile (with its border) and hands its layers to `out`; false when Recast
// refused.
}  // namespace

dtStatus PlainLayers::compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                               int maxCompressedSize, int* compressedSize) {
  // Layers are stored as they are, so the output needs exactly the input's size.
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, bufferSize);
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus PlainLayers::decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                                 int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, compressedSize);
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

void WalkableFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  // Detour's default filter passes over polygons without flags, so 0 closes one to queries.
  for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : kWalkFlag;
}

NavGeometry gatherGeometry(World& world, const NavSettings& settings) {
  NavGeometry g;
  GeometryBuilder builder(g, settings);
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyed() || hasAbove(o, isCarved)) return;
    for (Collider* c : o.getComponents<Collider>())
      if (c->enabled() && !c->isTrigger() && !c->attachedRigidbody()) builder.addCollider(*c);
  });
  return g;
}

void NavState::clear() {
  // The crowd and the query point into the mesh, so they go before it.
  crowd.reset();
  query.reset();
  mesh.reset();
  cache.reset();
  for (auto& o : obstacles) {
    // The reference belonged to the dropped cache; marking the obstacle dirty has it carved into
    // the next one.
    o->ref = 0;
    o->dirty = true;
  }
  obstaclesDirty = !obstacles.empty();
}

}  // namespace engine::detail

namespace engine::detail {

namespace {

// A 64-bit hash fed eight bytes at a time (FNV-1a's scheme on words): quick enough for the
// geometry of a town ten times over.
struct Hasher {
  uint64_t h = 0xcbf29ce484222325ull;
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      mix(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    // The tail holds at most 7 bytes, and the size's low byte is mixed in at the top, so trailing
    // zeros change the hash: 12 bytes make one word and a tail of 4.
    mix(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  template <class T>
  void values(const std::vector<T>& v) {
    // The count separates neighbouring arrays, so an element moving from one to the next changes
    // the hash.
    mix(v.size());
    bytes(v.data(), v.size() * sizeof(T));
  }
  void mix(uint64_t w) {
    h ^= w;
    h *= 0x100000001b3ull;
    // Multiplying carries changes upwards only; the shift brings high bits back down.
    h ^= h >> 29;
  }
};

}  // namespace

uint64_t bakeHash(const NavGeometry& g, const std::vector<const NavSettings*>& settings) {
  Hasher h;
  h.mix(DT_TILECACHE_VERSION);
  h.values(g.vertices);
  h.values(g.triangles);
  h.values(g.areas);
  h.values(g.bounds);
  h.values(g.spans);
  h.mix(g.volumes.size());
  for (const NavGeometry::Volume& v : g.volumes) {
    h.values(v.footprint);
    // Copied out field by field because the struct also holds the footprint's vector, whose own
    // bytes include an address that differs between runs.
    const float rest[] = {v.bottom, v.top, v.bounds[0], v.bounds[1], v.bounds[2], v.bounds[3], v.span};
    h.bytes(rest, sizeof rest);
  }
  h.bytes(g.min, sizeof g.min);
  h.bytes(g.max, sizeof g.max);
  h.mix(g.hasGround);
  for (const NavSettings* s : settings) {
    // A setting that shapes the tiles must be listed here, or a file baked with its old value
    // still counts as fresh. Limits such as maxAgents are left out, so changing them keeps the
    // file.
    const float bake[] = {s->cellSize, s->cellHeight, s->agentRadius, s->agentHeight, s->agentClimb, s->maxSlope,
                          s->ignoreSmallerThan, static_cast<float>(s->tileCells)};
    h.bytes(bake, sizeof bake);
  }
  return h.h;
}

}  // namespace engine::detail
