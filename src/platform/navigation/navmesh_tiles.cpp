// Baking the navmesh from gathered geometry, tile by tile: all at once, or a slice at a time
// across frames where the game has no thread to spare (the browser).
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/nav_native.h"

namespace engine::detail {

namespace {

// Turns the triangles near one tile into tile cache layers. Settings are converted from metres to
// cells once, on construction; tris and areas are buffers reused from tile to tile. The geometry
// and settings are held by reference, so both must outlive the baker.
struct TileBaker {
  const NavGeometry& g;
  const NavSettings& s;
  rcContext context{false};
  int walkableHeight, walkableClimb, walkableRadius, border;
  std::vector<int> tris;
  std::vector<unsigned char> areas;

  // Roundings lean to the cautious side: height and radius go up, climb goes down. With cells 0.2
  // wide and 0.3 high, a height of 2 becomes 7 cells, a climb of 0.4 becomes 1, a radius of 0.5
  // becomes 3, and the border is then 6.
  TileBaker(const NavGeometry& geometry, const NavSettings& settings)
      : g(geometry), s(settings),
        walkableHeight(std::max(3, static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight)))),
        walkableClimb(static_cast<int>(std::floor(settings.agentClimb / settings.cellHeight))),
        walkableRadius(static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize))),
        border(walkableRadius + 3) {}

  // Appends the tile's layers to out, one for each floor that overlaps another. A tile without
  // triangles succeeds and adds nothing. On failure, layers already appended stay in out, and its
  // owner frees them.
  bool bake(int tx, int tz, std::vector<std::pair<unsigned char*, int>>& out) {
    const float tileWidth = s.tileCells * s.cellSize;
    // The box is wider than the tile by the border, so that filtering and erosion at the edge see
    // the neighbours' geometry. With 48 cells of 0.25 and a border of 5, tile 1 covers 12 to 24
    // but gathers from 10.75 to 25.25.
    float min[3] = {g.min[0] + tx * tileWidth - border * s.cellSize, g.min[1],
                    g.min[2] + tz * tileWidth - border * s.cellSize};
    float max[3] = {g.min[0] + (tx + 1) * tileWidth + border * s.cellSize, g.max[1],
                    g.min[2] + (tz + 1) * tileWidth + border * s.cellSize};
    tris.clear();
    areas.clear();
    for (size_t t = 0; t < g.areas.size(); ++t) {
      if (g.spans[t] <= s.ignoreSmallerThan) continue;
      // Four floats a triangle: least x, least z, greatest x, greatest z. Height is not tested,
      // since a tile spans the scene's full height.
      const float* b = &g.bounds[t * 4];
      if (b[0] > max[0] || b[2] < min[0] || b[1] > max[2] || b[3] < min[2]) continue;
      // Only indices are gathered, as the vertex array is passed whole. areas must gain one entry
      // for each three indices, or areas would land on the wrong triangles.
      tris.insert(tris.end(), &g.triangles[t * 3], &g.triangles[t * 3] + 3);
      areas.push_back(g.areas[t]);
    }
    if (tris.empty()) return true;

    const int size = s.tileCells + 2 * border;
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // From here a failure only clears ok, so that control still reaches the three frees at the
    // end.
    bool ok = solid && compact && layers && rcCreateHeightfield(&context, *solid, size, size, min, max, s.cellSize, s.cellHeight) &&
              rcRasterizeTriangles(&context, g.vertices.data(), static_cast<int>(g.vertices.size() / 3), tris.data(),
                                   areas.data(), static_cast<int>(areas.size()), *solid, walkableClimb);
    if (ok) {
      // This filter can make blocked spans walkable again, so it runs before the two that only
      // take walkable spans away; run later, it could undo their work.
      rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *solid);
      rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&context, walkableHeight, *solid);
      ok = rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *compact);
      // Volumes are blocked out before the erosion, so that the agent's radius is kept clear
      // around them as it is around walls.
      for (const NavGeometry::Volume& v : g.volumes) {
        if (v.span <= s.ignoreSmallerThan) continue;
        if (!ok || v.bounds[0] > max[0] || v.bounds[2] < min[0] || v.bounds[1] > max[2] || v.bounds[3] < min[2]) continue;
        rcMarkConvexPolyArea(&context, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.bottom, v.top,
                             RC_NULL_AREA, *compact);
      }
      // The layer builder cuts the border off again, leaving layers of tileCells by tileCells, the
      // size takeBaked expects.
      ok = ok && rcErodeWalkableArea(&context, walkableRadius, *compact) &&
           rcBuildHeightfieldLayers(&context, *compact, border, walkableHeight, *layers);
    }
    for (int i = 0; ok && i < layers->nlayers; ++i) {
      const rcHeightfieldLayer& layer = layers->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = tz;
      header.tlayer = i;
      std::memcpy(header.bmin, layer.bmin, sizeof header.bmin);
      std::memcpy(header.bmax, layer.bmax, sizeof header.bmax);
      // The header keeps sizes in single bytes, so tileCells must not exceed 255.
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int dataSize = 0;
      PlainLayers plain;
      // Detour allocates data with dtAlloc; adding the pair to out hands over the duty to dtFree
      // it.
      ok = dtStatusSucceed(dtBuildTileCacheLayer(&plain, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize));
      if (ok) out.emplace_back(data, dataSize);
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
    return ok;
  }
};

// The fewest bits that can number count things: 1 gives 0, 5 gives 3, 8 gives 3 and 9 gives 4.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

// What the bake needs only until the navmesh stands. makeCache removes each layer the cache has
// taken, so the destructor frees just those still owned here.
struct NavBake::Tiles {
  explicit Tiles(const NavGeometry& g, const NavSettings& s) : baker(g, s) {}
  TileBaker baker;
  std::vector<std::pair<unsigned char*, int>> layers;  // owned until the tile cache takes them
  ~Tiles() {
    for (auto& l : layers) dtFree(l.first);
  }
};

// Without ground the bake is done at once and the state stays empty. The baked layers are kept as
// a pointer, so they must live until run has taken them.
NavBake::NavBake(NavState& state, std::shared_ptr<const NavGeometry> geometry,
                 const std::vector<std::vector<unsigned char>>* baked)
    : state_(state), geometry_(std::move(geometry)), baked_(baked) {
  state_.clear();
  ++state_.version;
  state_.tileRebuilds = 0;
  const NavSettings& s = state_.settings;
  const NavGeometry& g = *geometry_;
  if (!g.hasGround) {
    phase_ = Phase::Done;
    return;
  }
  const float tileWidth = s.tileCells * s.cellSize;
  // A part of a tile counts as a whole one: 30 metres in tiles of 12 make 3. A scene with no
  // extent along an axis still gets one.
  tilesX_ = std::max(1, static_cast<int>(std::ceil((g.max[0] - g.min[0]) / tileWidth)));
  tilesZ_ = std::max(1, static_cast<int>(std::ceil((g.max[2] - g.min[2]) / tileWidth)));
  tiles_ = std::make_unique<Tiles>(g, s);
}

// Defined here because deleting Tiles needs its full definition.
NavBake::~NavBake() = default;

// Works until timeLeft says no, then returns More; phase_ and next_ hold the place for the next
// call. The check comes after a tile, so each call gets at least one done. Once done or failed,
// further calls just repeat that result.
NavBake::Progress NavBake::run(const std::function<bool()>& timeLeft, std::string& error) {
  // Every tile's layers first, so the cache is sized to what the scene has; then the cache and
  // the navmesh; then the navmesh's tiles. Each tile is one unit of work between the checks.
  if (phase_ == Phase::Layers && baked_) {
    // Baked layers replace the whole first phase, in one go without time checks. next_ is still 0,
    // as the tile phase needs.
    if (!takeBaked(error)) return fail();
    phase_ = Phase::Tiles;
  }
  while (phase_ == Phase::Layers) {
    if (next_ == tilesX_ * tilesZ_) {
      if (!makeCache(error)) return fail();
      phase_ = Phase::Tiles;
      next_ = 0;
      break;
    }
    // Tiles are numbered row by row: with 3 tiles along x, number 7 is tx 1, tz 2.
    const int tx = next_ % tilesX_, tz = next_ / tilesX_;
    if (!tiles_->baker.bake(tx, tz, tiles_->layers)) {
      error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be rasterized";
      return fail();
    }
    ++next_;
    if (!timeLeft()) return Progress::More;
  }
  while (phase_ == Phase::Tiles) {
    if (next_ == tilesX_ * tilesZ_) {
      if (!finish(error)) return fail();
      phase_ = Phase::Done;
      break;
    }
    const int tx = next_ % tilesX_, tz = next_ / tilesX_;
    // Builds every layer of this column; a column without layers succeeds too.
    if (dtStatusFailed(state_.cache->buildNavMeshTilesAt(tx, tz, state_.mesh.get()))) {
      error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be built";
      return fail();
    }
    ++next_;
    if (!timeLeft()) return Progress::More;
  }
  return phase_ == Phase::Done ? Progress::Done : Progress::Failed;
}

// Checks and copies the baked layers, then makes the cache from them. The copies are needed
// because the cache frees its layers with dtFree, which memory owned by a vector cannot go
// through.
bool NavBake::takeBaked(std::string& error) {
  const NavSettings& s = state_.settings;
  for (const std::vector<unsigned char>& layer : *baked_) {
    dtTileCacheLayerHeader header;
    if (layer.size() < sizeof header) {
      error = "a baked tile layer is shorter than its header";
      return false;
    }
    std::memcpy(&header, layer.data(), sizeof header);
    if (header.tx >= tilesX_ || header.ty >= tilesZ_ || header.width != s.tileCells || header.height != s.tileCells) {
      error = "a baked tile layer lies outside the scene's tiles";
      return false;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
    if (!data) {
      error = "out of memory for the baked tiles";
      return false;
    }
    std::memcpy(data, layer.data(), layer.size());
    tiles_->layers.emplace_back(data, static_cast<int>(layer.size()));
  }
  return makeCache(error);
}

// Frees the layers the cache did not take and clears the state, so that no half-built navmesh is
// left for queries.
NavBake::Progress NavBake::fail() {
  phase_ = Phase::Failed;
  tiles_.reset();
  state_.clear();
  return Progress::Failed;
}

bool NavBake::makeCache(std::string& error) {
  const NavSettings& s = state_.settings;
  const NavGeometry& g = *geometry_;
  auto& layers = tiles_->layers;
  // Each layer takes a tile slot. 300 layers need 9 bits, so 512 slots, which leaves 13 bits, or
  // 8192 polygons a tile. The other 10 bits of a reference are the salt, and Detour refuses fewer.
  const int tileBits = bitsFor(std::max<int>(1, static_cast<int>(layers.size())));
  // Polygon references are 32 bits: tile and polygon indices share 22 of them.
  if (tileBits > 14) {
    error = std::to_string(layers.size()) + " tile layers are too many; use larger tiles";
    return false;
  }

  dtTileCacheParams cp{};
  // The origin and tile size here, in the navmesh parameters below and in TileBaker::bake must
  // agree, or tiles would be placed off their geometry.
  std::memcpy(cp.orig, g.min, sizeof cp.orig);
  cp.cs = s.cellSize;
  cp.ch = s.cellHeight;
  cp.width = cp.height = s.tileCells;
  cp.walkableHeight = s.agentHeight;
  cp.walkableRadius = s.agentRadius;
  cp.walkableClimb = s.agentClimb;
  cp.maxSimplificationError = 1.3f;
  cp.maxTiles = 1 << tileBits;
  cp.maxObstacles = s.maxObstacles;
  state_.cache.reset(dtAllocTileCache());
  // The cache keeps these three pointers, so the state must outlive it.
  if (!state_.cache || dtStatusFailed(state_.cache->init(&cp, &state_.alloc, &state_.layers, &state_.flags))) {
    error = "the tile cache could not be made";
    return false;
  }
  // The cache frees each layer it takes; the rest stay ours to free.
  size_t taken = 0;
  for (; taken < layers.size(); ++taken)
    if (dtStatusFailed(state_.cache->addTile(layers[taken].first, layers[taken].second, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
      break;
  const bool allTaken = taken == layers.size();
  // Taken layers leave the list even when a later one is refused; otherwise both the cache and
  // Tiles would free them.
  layers.erase(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(taken));
  if (!allTaken) {
    error = "the tile cache refused a tile layer";
    return false;
  }

  const float tileWidth = s.tileCells * s.cellSize;
  dtNavMeshParams mp{};
  std::memcpy(mp.orig, g.min, sizeof mp.orig);
  mp.tileWidth = mp.tileHeight = tileWidth;
  mp.maxTiles = 1 << tileBits;
  mp.maxPolys = 1 << (22 - tileBits);
  state_.mesh.reset(dtAllocNavMesh());
  state_.query.reset(dtAllocNavMeshQuery());
  state_.crowd.reset(dtAllocCrowd());
  if (!state_.mesh || !state_.query || !state_.crowd || dtStatusFailed(state_.mesh->init(&mp))) {
    error = "the navmesh could not be made";
    return false;
  }
  return true;
}

// Runs after the last tile is built. The layer list is empty by now, so the reset drops only the
// baker and its buffers.
bool NavBake::finish(std::string& error) {
  const NavSettings& s = state_.settings;
  tiles_.reset();
  if (s.maxAgents <= 0) state_.crowd.reset();  // a navmesh for path queries only
  // 65535 is the largest node pool a Detour query accepts.
  if (dtStatusFailed(state_.query->init(state_.mesh.get(), 65535)) ||
      (state_.crowd && !state_.crowd->init(s.maxAgents, s.maxAgentRadius, state_.mesh.get()))) {
    error = "the navmesh query or the crowd could not be made";
    return false;
  }
  state_.filter.setIncludeFlags(kWalkFlag);
  state_.filter.setExcludeFlags(0);
  return true;
}

// Bakes in a single call: the time check always says yes, so run never returns More. A scene
// without ground counts as success, with an empty state.
bool NavState::build(const NavGeometry& g, std::string& error, std::vector<std::vector<unsigned char>>* baked) {
  // The geometry outlives the call, so the bake may borrow it.
  NavBake bake(*this, std::shared_ptr<const NavGeometry>(&g, [](const NavGeometry*) {}), baked);
  return bake.run([] { return true; }, error) == NavBake::Progress::Done;
}

}  // namespace engine::detail
