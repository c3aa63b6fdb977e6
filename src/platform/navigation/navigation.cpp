/*
 * Answers path and nearest-point queries over one Detour navmesh, or two when a wide agent radius
 * is set, and keeps obstacles carved into them. update runs a step: obstacles are carved first,
 * then agents move on the result. An obstacle has one entry per navmesh, since each is carved with
 * its own agent radius. Tile work can be spread over steps by a budget, and every round of it
 * raises the state's version, by which the island numbers here and the agents' path statuses are
 * known to be out of date. Queries first place their points on the mesh and fail when no polygon
 * is near.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/class_info.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_native.h"
#include "platform/core/object.h"

namespace engine {

namespace {

// How far across (and up and down) a point may be from the navmesh and still be placed on it.
constexpr float kPlaceAcross = 2, kPlaceUp = 4;  // metres

// The turn about the vertical axis that takes the world's X axis to `right`, as the tile cache
// measures it.
float yawOf(const Transform& t) {
  // A right vector of (0, 0, -1) gives atan2(1, 0), a quarter turn.
  Vec3 right = t.right();
  return std::atan2(-right.z, right.x);
}

}  // namespace

namespace detail {

dtPolyRef NavState::nearest(const float* p, const float* halfExtents, float* out) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  // Finding no polygon in the box is still a success in Detour, with ref at 0, so callers test the
  // result and not out.
  if (dtStatusFailed(query->findNearestPoly(p, halfExtents, &filter, &ref, out))) return 0;
  return ref;
}

// Gathers the polygons around p and keeps the closest one on from's island, so a nearer floor
// behind a wall is passed over.
dtPolyRef NavState::nearestJoined(dtPolyRef from, const float* p, const float* halfExtents, float* out) const {
  if (!query || !from) return 0;
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int count = 0;
  if (dtStatusFailed(query->queryPolygons(p, halfExtents, &filter, polys, &count, kMaxPolys))) return 0;
  const int island = islandOf(from);
  dtPolyRef best = 0;
  float bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    if (islandOf(polys[i]) != island) continue;
    float closest[3];
    if (dtStatusFailed(query->closestPointOnPoly(polys[i], p, closest, nullptr))) continue;
    float d = (closest[0] - p[0]) * (closest[0] - p[0]) + (closest[1] - p[1]) * (closest[1] - p[1]) +
              (closest[2] - p[2]) * (closest[2] - p[2]);
    if (best && d >= bestDistance) continue;
    best = polys[i];
    bestDistance = d;
    std::copy(closest, closest + 3, out);
  }
  return best;
}

int NavState::islandOf(dtPolyRef ref) const {
  if (!mesh) return -1;
  if (islandsVersion != version) {
    // Numbered afresh after each change, by a flood over the links of every walkable polygon.
    islands.clear();
    islandsVersion = version;
    const dtNavMesh& m = *mesh;
    std::vector<dtPolyRef> open;
    int next = 0;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
      const dtMeshTile* tile = m.getTile(t);
      if (!tile->header) continue;
      const dtPolyRef base = m.getPolyRefBase(tile);
      for (int i = 0; i < tile->header->polyCount; ++i) {
        // A polygon's reference is its tile's base with the index in the low bits.
        const dtPolyRef seed = base | static_cast<dtPolyRef>(i);
        if (islands.count(seed) || !(tile->polys[i].flags & kWalkFlag)) continue;
        islands[seed] = next;
        open.assign(1, seed);
        while (!open.empty()) {
          dtPolyRef r = open.back();
          open.pop_back();
          const dtMeshTile* rt = nullptr;
          const dtPoly* rp = nullptr;
          m.getTileAndPolyByRefUnsafe(r, &rt, &rp);
          // Links lead to neighbours in the same tile and across tile borders, so two rooms joined
          // by no link get different numbers, such as 0 and 1.
          for (unsigned k = rp->firstLink; k != DT_NULL_LINK; k = rt->links[k].next) {
            dtPolyRef n = rt->links[k].ref;
            if (!n || islands.count(n)) continue;
            const dtMeshTile* nt = nullptr;
            const dtPoly* np = nullptr;
            m.getTileAndPolyByRefUnsafe(n, &nt, &np);
            if (!(np->flags & kWalkFlag)) continue;
            // Numbered when pushed, not when popped, so a polygon with several neighbours enters
            // the stack once.
            islands[n] = next;
            open.push_back(n);
          }
        }
        ++next;
      }
    }
  }
  // Polygons that are not walkable, and references into tiles since replaced, have no number.
  auto it = islands.find(ref);
  return it == islands.end() ? -1 : it->second;
}

bool NavState::rebuildTouchedTiles(int budget) {
  if (!cache || !mesh) return true;
  bool upToDate = false;
  // Each call rebuilds at most one tile; the bound only guards against a cache that never settles.
  const int limit = budget > 0 ? budget : 1 << 16;
  for (int i = 0; i < limit && !upToDate; ++i) {
    if (dtStatusFailed(cache->update(0, mesh.get(), &upToDate))) break;
    ++tileRebuilds;
  }
  rebuilding = !upToDate;
  // Every rebuilt tile changes the navmesh: what was worked out from it (islands, path
  // statuses) is out of date.
  ++version;
  return upToDate;
}

// Compares with the box as carved, not as last seen, so slow drift adds up: with a recarveDistance
// of 0.5, steps of 0.2 pass until the third, at 0.6.
bool NavState::carvedAlike(const ObstacleEntry& e, const Vec3& center, const Vec3& half, float yaw) const {
  const float d = settings.recarveDistance;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(e.center[i] - (&center.x)[i]) > d || std::fabs(e.half[i] - (&half.x)[i]) > d) return false;
  // The remainder wraps the difference: yaws of 3.1 and -3.1 differ by 6.2, which becomes about
  // 0.08.
  float turn = std::fabs(std::remainder(e.yaw - yaw, 2 * kPi));
  return turn <= settings.recarveTurn * kDegToRad;
}

void NavState::carveObstacles(int budget) {
  if (!cache) return;
  for (auto& e : obstacles) {
    const Transform& t = e->owner->transform();
    // ref is 0 after a failed add, so such an obstacle is tried again each step even when it
    // stands still.
    if (!e->dirty && e->ref && t.version() == e->version) continue;
    e->version = t.version();
    Vec3 size = scale(e->owner->size(), t.lossyScale());
    // A box 2 m wide with an agent radius of 0.5 gets a half width of 1.5, which keeps the agent's
    // centre its radius away. Height is not widened. A mirrored scale makes the size negative,
    // hence fabs.
    Vec3 half{std::fabs(size.x) * 0.5f + settings.agentRadius, std::fabs(size.y) * 0.5f,
              std::fabs(size.z) * 0.5f + settings.agentRadius};
    Vec3 center = t.transformPoint(e->owner->center());
    float yaw = yawOf(t);
    // A rocking or slowly sliding box is carved anew only once it has gone some way from
    // where it was carved: the navmesh keeps within a cell or two of it at no cost a frame.
    if (!e->dirty && e->ref && carvedAlike(*e, center, half, yaw)) continue;
    // The old box goes before the new one is added. When the cache's request queue is full,
    // rebuilding tiles empties it, and the request is made again.
    if (e->ref) {
      while (cache->removeObstacle(e->ref) & DT_BUFFER_TOO_SMALL) rebuildTouchedTiles(0);
      e->ref = 0;
    }
    e->dirty = false;
    dtStatus status = cache->addBoxObstacle(&center.x, &half.x, yaw, &e->ref);
    if (status & DT_BUFFER_TOO_SMALL) {
      rebuildTouchedTiles(0);
      status = cache->addBoxObstacle(&center.x, &half.x, yaw, &e->ref);
    }
    if (dtStatusFailed(status)) {
      e->ref = 0;
    } else {
      std::copy(&center.x, &center.x + 3, e->center);
      std::copy(&half.x, &half.x + 3, e->half);
      e->yaw = yaw;
    }
    obstaclesDirty = true;
  }
  // Tiles left over from an earlier step's budget keep this going after the obstacles have
  // settled.
  if (!obstaclesDirty && !rebuilding) return;
  obstaclesDirty = false;
  rebuildTouchedTiles(budget);
}

}  // namespace detail

Navigation::Navigation(NavSettings settings) : settings_(settings), state_(std::make_unique<detail::NavState>()) {
  state_->settings = settings;
  if (settings.wideAgentRadius > 0) {
    wide_ = std::make_unique<detail::NavState>();
    wide_->settings = settings;
    wide_->settings.agentRadius = settings.wideAgentRadius;
    wide_->settings.cellSize = settings.wideCellSize;
    wide_->settings.ignoreSmallerThan = settings.wideIgnoreSmallerThan;
    if (settings.wideAgentClimb > 0) wide_->settings.agentClimb = settings.wideAgentClimb;
    wide_->settings.maxAgents = 0;  // paths only
  }
}

// Agents and obstacles may outlive this object; with nav_ cleared, their onDisable and destructors
// do not call back into it.
Navigation::~Navigation() {
  for (NavAgent* a : agents_) {
    a->nav_ = nullptr;
    a->crowdIndex_ = a->listIndex_ = -1;
  }
  for (detail::NavState* s : states())
    for (auto& o : s->obstacles) o->owner->nav_ = nullptr;
}

std::vector<detail::NavState*> Navigation::states() const {
  if (wide_) return {state_.get(), wide_.get()};
  return {state_.get()};
}

const detail::NavState& Navigation::stateFor(NavBody body) const {
  // Until the wide navmesh exists, wide bodies get the ordinary one's answers.
  return body == NavBody::Wide && wide_ && wide_->query ? *wide_ : *state_;
}

void Navigation::useBakedFile(std::string path) { bakedFile_ = std::move(path); }

void Navigation::report(World& world, const std::string& line) {
  if (!reported_.insert(line).second) return;
  world.log().write("navigation", line);
  if (!world.log().echoes()) std::fprintf(stderr, "navigation: %s\n", line.c_str());
}

bool Navigation::upToDate() const {
  for (detail::NavState* s : states())
    if (s->cache && (s->rebuilding || s->obstaclesDirty)) return false;
  return true;
}

bool Navigation::hasNavMesh(NavBody body) const { return stateFor(body).query != nullptr; }

std::optional<Vec3> Navigation::nearestPoint(Vec3 point, float searchRadius, NavBody body) const {
  const float half[3] = {searchRadius, searchRadius * 2, searchRadius};
  Vec3 out;
  if (!stateFor(body).nearest(&point.x, half, &out.x)) return std::nullopt;
  return out;
}

std::optional<Vec3> Navigation::nearestReachablePoint(Vec3 from, Vec3 point, float searchRadius, NavBody body) const {
  const detail::NavState& s = stateFor(body);
  const float place[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  const float half[3] = {searchRadius, searchRadius * 2, searchRadius};
  Vec3 start, out;
  // The start is placed with the fixed extents; searchRadius applies to the target only. A start
  // off the navmesh gives 0, which nearestJoined turns into no result.
  dtPolyRef startRef = s.nearest(&from.x, place, &start.x);
  if (!s.nearestJoined(startRef, &point.x, half, &out.x)) return std::nullopt;
  return out;
}

bool Navigation::pathExists(Vec3 from, Vec3 to, NavBody body) const {
  const detail::NavState& s = stateFor(body);
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 start, end;
  dtPolyRef startRef = s.nearest(&from.x, half, &start.x);
  dtPolyRef endRef = s.nearest(&to.x, half, &end.x);
  if (!startRef || !endRef) return false;
  // Polygons are convex, so two points on one are joined by a straight line.
  if (startRef == endRef) return true;
  static thread_local std::vector<dtPolyRef> path(8192);
  int count = 0;
  dtStatus status = s.query->findPath(startRef, endRef, &start.x, &end.x, &s.filter, path.data(), &count,
                                      static_cast<int>(path.size()));
  // A search cut short by the node pool or the buffer says nothing either way: count it as no path.
  return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
         path[count - 1] == endRef;
}

std::vector<Vec3> Navigation::findPath(Vec3 from, Vec3 to, NavBody body) const {
  const detail::NavState& s = stateFor(body);
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 start, end;
  dtPolyRef startRef = s.nearest(&from.x, half, &start.x);
  dtPolyRef endRef = s.nearest(&to.x, half, &end.x);
  if (!startRef || !endRef) return {};
  static thread_local std::vector<dtPolyRef> path(8192);
  int count = 0;
  dtStatus status = s.query->findPath(startRef, endRef, &start.x, &end.x, &s.filter, path.data(), &count,
                                      static_cast<int>(path.size()));
  // Detour also succeeds when it only gets near the goal, returning the path to the closest
  // polygon reached; checking the last polygon rules that out.
  if (!dtStatusSucceed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || count == 0 ||
      path[count - 1] != endRef)
    return {};
  constexpr int kMaxCorners = 256;
  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  // Pulls the polygon corridor tight into corner points, from the placed start to the placed end,
  // 256 at most.
  status = s.query->findStraightPath(&start.x, &end.x, path.data(), count, corners.data(), nullptr, nullptr,
                                     &cornerCount, kMaxCorners);
  if (dtStatusFailed(status) || cornerCount == 0) return {};
  std::vector<Vec3> out(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) out[i] = {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
  return out;
}

void Navigation::step(float dt) {
  // Carving first lets moveAgents see this step's navmesh version and replan from it.
  carveObstacles();
  moveAgents(dt);
}

void Navigation::update(World& world) {
  log_ = &world.log();
  step(world.time().deltaTime());
}

void Navigation::sceneUnloading(World&) {
  bakedFile_.clear();
  walkerBake_.reset();
  wideBake_.reset();
  bakedLayers_.reset();
  gatherPending_ = false;
  sliceGeometry_.reset();
  for (detail::NavState* s : states()) s->clear();
  // Indices into the old crowd mean nothing now. Agents stay listed with their destinations and
  // are placed again once there is a crowd.
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
}

Navigation::Counts Navigation::counts() const {
  Counts c;
  c.tileRebuilds = state_->tileRebuilds;
  c.fromBakedFile = fromBakedFile_;
  for (auto& o : state_->obstacles) c.obstacles += o->ref != 0;
  for (NavAgent* a : agents_) c.agents += a->crowdIndex_ >= 0;
  if (const dtNavMesh* mesh = state_->mesh.get())
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
      if (const dtMeshTile* tile = mesh->getTile(i); tile->header && tile->header->polyCount > 0) {
        ++c.tiles;
        c.polygons += tile->header->polyCount;
      }
  return c;
}

void Navigation::attach(NavObstacle& obstacle) {
  for (detail::NavState* s : states()) {
    auto entry = std::make_unique<detail::ObstacleEntry>();
    entry->owner = &obstacle;
    s->obstacles.push_back(std::move(entry));
    s->obstaclesDirty = true;
  }
  obstacle.nav_ = this;
}

void Navigation::detach(NavObstacle& obstacle) {
  obstacle.nav_ = nullptr;
  for (detail::NavState* s : states()) {
    auto& list = s->obstacles;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->owner == &obstacle; });
    if (it == list.end()) continue;
    // The box must leave the cache while its ref is still known; the dirty mark makes the next
    // step rebuild the tiles it covered.
    if ((*it)->ref && s->cache) {
      while (s->cache->removeObstacle((*it)->ref) & DT_BUFFER_TOO_SMALL) s->rebuildTouchedTiles(0);
      s->obstaclesDirty = true;
    }
    list.erase(it);
  }
}

// Dirty forces a new carving, even for a change small enough for carvedAlike to let pass.
void Navigation::obstacleChanged(NavObstacle& obstacle) {
  for (detail::NavState* s : states()) {
    for (auto& e : s->obstacles)
      if (e->owner == &obstacle) e->dirty = true;
    s->obstaclesDirty = true;
  }
}

void Navigation::carveObstacles() {
  // Each navmesh gets the whole budget: 2 per step with both in use can rebuild 4 tiles.
  for (detail::NavState* s : states()) s->carveObstacles(settings_.tileRebuildsPerStep);
}

NavObstacle::~NavObstacle() {
  // Only the world's teardown frees an obstacle without onDisable.
  if (nav_) nav_->detach(*this);
}

void NavObstacle::onEnable() {
  // The nav_ test prevents a second entry, which would carve the box twice and outlive detach.
  if (auto* nav = world().system<Navigation>(); nav && !nav_) nav->attach(*this);
}

void NavObstacle::onDisable() {
  if (nav_) nav_->detach(*this);
}

void NavObstacle::setCenter(Vec3 center) {
  center_ = center;
  if (nav_) nav_->obstacleChanged(*this);
}

void NavObstacle::setSize(Vec3 size) {
  size_ = size;
  if (nav_) nav_->obstacleChanged(*this);
}

namespace {

const Registration<NavObstacle> kNavObstacle([] {
  ClassInfo info = ClassBuilder<NavObstacle>("NavObstacle").build();
  // Set through the setter, so that a change made by way of the field marks the obstacle for
  // carving.
  info.fields.push_back(propertyField("center", &NavObstacle::center, &NavObstacle::setCenter));
  info.fields.push_back(propertyField("size", &NavObstacle::size, &NavObstacle::setSize));
  return info;
});

const Registration<NavAgent> kNavAgent([] {
  ClassInfo info = ClassBuilder<NavAgent>("NavAgent")
                       .field("radius", &NavAgent::radius)
                       .field("height", &NavAgent::height)
                       .field("stoppingDistance", &NavAgent::stoppingDistance)
                       .field("baseOffset", &NavAgent::baseOffset)
                       .field("updateRotation", &NavAgent::updateRotation)
                       .op("stop", &NavAgent::stop)
                       .op("resume", &NavAgent::resume)
                       .build();
  // These go through setters to be clamped at 0 and passed to the crowd; radius and height are
  // plain fields, read when the agent is next placed.
  info.fields.push_back(propertyField("speed", &NavAgent::speed, &NavAgent::setSpeed));
  info.fields.push_back(propertyField("acceleration", &NavAgent::acceleration, &NavAgent::setAcceleration));
  return info;
});

const Registration<NavSurface> kNavSurface([] { return ClassBuilder<NavSurface>("NavSurface").build(); });

}  // namespace

}  // namespace engine
