#pragma once

// The Detour objects behind the navigation facility. Only the engine's navigation sources and
// benchmarks include this header; game code reaches navigation through navigation.h.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/navigation/navigation.h"

namespace engine::detail {

struct NavMeshFree {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  void operator()(dtTileCache* t) const { dtFreeTileCache(t); }
};

/// Tile layers are kept as they are: a few megabytes for a city, and nothing to decode.
struct PlainLayers : dtTileCacheCompressor {
  int maxCompressedSize(int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed, int maxCompressedSize,
                    int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer, int maxBufferSize,
                      int* bufferSize) override;
};

/// Every polygon the tile cache makes is walkable ground.
struct WalkableFlags : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

inline constexpr unsigned short kWalkFlag = 1;

/// Triangles to bake, in world space, each with its Recast area (walkable or not).
struct NavGeometry {
  std::vector<float> vertices;       // x, y, z per vertex
  std::vector<int> triangles;        // three vertex indices each
  std::vector<unsigned char> areas;  // one per triangle
  std::vector<float> bounds;         // min x, min z, max x, max z per triangle
  std::vector<float> spans;          // metres: the longer side of the footprint of each triangle's collider
  // Rasterized triangles leave a closed shape hollow: the inside of each solid collider is
  // cleared by its volume, an upright prism over its footprint.
  struct Volume {
    std::vector<float> footprint;  // x, y, z per corner of a convex polygon
    float bottom = 0, top = 0;     // metres: floors between these heights are cleared
    float bounds[4] = {0, 0, 0, 0};  // min x, min z, max x, max z
    float span = 0;                  // metres, as for the triangles
  };
  std::vector<Volume> volumes;
  float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
  bool hasGround = false;
};

/// Collects the scene's static colliders: ground under NavSurface, the rest as obstacles.
NavGeometry gatherGeometry(World& world, const NavSettings& settings);

struct ObstacleEntry {
  NavObstacle* owner = nullptr;
  dtObstacleRef ref = 0;  // 0 while not carved
  bool dirty = true;      // carve (again) at the next step
  uint64_t version = 0;   // the transform's version it was carved for
  float center[3] = {0, 0, 0}, half[3] = {0, 0, 0};  // metres: the box as carved
  float yaw = 0;          // radians: the box's turn as carved
};

struct NavState {
  NavSettings settings;
  dtTileCacheAlloc alloc;
  PlainLayers layers;
  WalkableFlags flags;
  std::unique_ptr<dtTileCache, NavMeshFree> cache;
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, NavMeshFree> query;
  std::unique_ptr<dtCrowd, NavMeshFree> crowd;
  dtQueryFilter filter;
  std::vector<std::unique_ptr<ObstacleEntry>> obstacles;
  int version = 0;        // counts navmesh changes: a bake or a rebuild for obstacles
  int tileRebuilds = 0;
  bool obstaclesDirty = false;
  bool rebuilding = false;  // tiles wait to be rebuilt for obstacle changes
  mutable std::unordered_map<dtPolyRef, int> islands;  // islandOf's answers for `islandsVersion`
  mutable int islandsVersion = -1;

  void clear();
  /// Builds the tile cache, the navmesh, the query and the crowd from `geometry`; false with
  /// `error` set when Recast or Detour refused.
  /// With `baked`, the tile layers are taken from there (read from a file of baked tiles)
  /// instead of rasterized.
  bool build(const NavGeometry& geometry, std::string& error, std::vector<std::vector<unsigned char>>* baked = nullptr);
  /// Carves the obstacles that are new or have moved, widened by this navmesh's agent radius,
  /// and rebuilds up to `budget` of the tiles they touch (0: all of them).
  void carveObstacles(int budget);
  /// Runs the tile cache for up to `budget` tiles (0: until every pending obstacle change is in
  /// the navmesh); true once none is pending.
  bool rebuildTouchedTiles(int budget);
  /// Whether `e` as carved is near enough the box now asked for to stand for it.
  bool carvedAlike(const ObstacleEntry& e, const Vec3& center, const Vec3& half, float yaw) const;
  /// The nearest polygon and point to `p`; 0 when none lies within the extents.
  dtPolyRef nearest(const float* p, const float* halfExtents, float* out) const;
  /// The nearest point to `p` within the extents on a polygon joined to `from` by walkable
  /// links; 0 when there is none.
  dtPolyRef nearestJoined(dtPolyRef from, const float* p, const float* halfExtents, float* out) const;
  /// The number of the piece of navmesh that `ref` lies on: polygons joined by links share one.
  int islandOf(dtPolyRef ref) const;
};

/// What a file of baked tiles held: each navmesh's tile layers, as the tile cache keeps them.
struct BakedFile {
  enum class State { Fresh, Missing, Stale, Bad } state = State::Missing;
  std::vector<std::vector<std::vector<unsigned char>>> layers;  // per navmesh, per layer
  std::string error;  // what is wrong with a bad file, and where
};

/// A hash of what a bake makes a navmesh from: the geometry and the settings of each navmesh.
uint64_t bakeHash(const NavGeometry& geometry, const std::vector<const NavSettings*>& settings);
/// Reads the baked tiles of `navmeshes` navmeshes from `path`; stale unless baked for `hash`.
BakedFile readBakedFile(const std::string& path, uint64_t hash, size_t navmeshes);
/// Writes the tile layers of `states` to `path`, marked with `hash`; false with `error` set
/// when the file could not be written (the old one, if any, is left as it was).
bool writeBakedFile(const std::string& path, uint64_t hash, const std::vector<const NavState*>& states,
                    std::string& error);

/// A navmesh bake that can stop between tiles and go on later: NavState::build runs one to the
/// end; a game without a thread to spare runs one a slice per frame. The state reads as having
/// no navmesh until the bake is done.
class NavBake {
 public:
  enum class Progress { More, Done, Failed };
  /// With `baked`, the tile layers are taken from a file of baked tiles instead of rasterized.
  NavBake(NavState& state, std::shared_ptr<const NavGeometry> geometry,
          const std::vector<std::vector<unsigned char>>* baked = nullptr);
  ~NavBake();
  NavBake(const NavBake&) = delete;
  NavBake& operator=(const NavBake&) = delete;
  /// Bakes tile after tile while `timeLeft` says so (asked after each); `error` set on Failed.
  Progress run(const std::function<bool()>& timeLeft, std::string& error);

 private:
  struct Tiles;
  enum class Phase { Layers, Tiles, Done, Failed };
  Progress fail();
  bool makeCache(std::string& error);
  bool takeBaked(std::string& error);
  bool finish(std::string& error);

  NavState& state_;
  std::shared_ptr<const NavGeometry> geometry_;
  std::unique_ptr<Tiles> tiles_;  // the rasterizer and the layers not yet in the cache
  const std::vector<std::vector<unsigned char>>* baked_;  // baked layers to take, or null
  Phase phase_ = Phase::Layers;
  int tilesX_ = 0, tilesZ_ = 0;
  int next_ = 0;  // the next tile of the phase, row by row
};

}  // namespace engine::detail
