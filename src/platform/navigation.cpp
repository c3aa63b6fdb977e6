/*
 * Bakes a scene's navmesh, answers point and path queries on it, and keeps it in step with
 * obstacles and agents. sceneLoaded bakes; each update then carves changed obstacles and moves the
 * agents. Obstacles report changes through attach, detach and obstacleChanged, which mostly set
 * dirty flags, and carveObstacles does the costly tile work in one go. An obstacle's nav_ points
 * back here while it is attached, so whichever side goes first must clear the link.
 */
#include "platform/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/class_info.h"
#include "platform/nav_agent.h"
#include "platform/nav_native.h"
#include "platform/object.h"

namespace engine {

namespace {

// How far across (and up and down) a point may be from the navmesh and still be placed on it.
constexpr float kPlaceAcross = 2, kPlaceUp = 4;  // metres

// The turn about the vertical axis that takes the world's X axis to `right`, as the tile cache
// measures it.
float yawOf(const Transform& t) {
  Vec3 right = t.right();
  // A right axis along -z gives atan2(1, 0), a quarter turn.
  return std::atan2(-right.z, right.x);
}

}  // namespace

namespace detail {

// Returns 0, which is no valid polygon reference, when there is no mesh, the query fails or
// nothing lies inside the box. `out` may be used only when the result is not 0.
dtPolyRef NavState::nearest(const float* p, const float* halfExtents, float* out) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  if (dtStatusFailed(query->findNearestPoly(p, halfExtents, &filter, &ref, out))) return 0;
  return ref;
}

void NavState::rebuildTouchedTiles() {
  if (!cache || !mesh) return;
  bool upToDate = false;
  // One tile is rebuilt per call; the bound only guards against a cache that never settles.
  for (int i = 0; i < 1 << 16 && !upToDate; ++i)
    if (dtStatusFailed(cache->update(0, mesh.get(), &upToDate))) break;
  ++version;
}

}  // namespace detail

Navigation::Navigation(NavSettings settings) : settings_(settings), state_(std::make_unique<detail::NavState>()) {
  state_->settings = settings;
}

// Agents and obstacles can outlive this object; with nav_ null, an obstacle's onDisable and
// destructor no longer call into it.
Navigation::~Navigation() {
  for (NavAgent* a : agents_) {
    a->nav_ = nullptr;
    a->crowdIndex_ = a->listIndex_ = -1;
  }
  for (auto& o : state_->obstacles) o->owner->nav_ = nullptr;
}

bool Navigation::bake(World& world) {
  log_ = &world.log();
  reportedFull_ = false;
  detail::NavGeometry geometry = detail::gatherGeometry(world, settings_);
  // The indices belong to the crowd from before the build, so they are dropped first, even if the
  // build then fails.
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  std::string error;
  if (!state_->build(geometry, error)) {
    world.log().write("navigation", "navmesh bake failed: " + error);
    return false;
  }
  carveObstacles();
  return true;
}

bool Navigation::hasNavMesh() const { return state_->crowd != nullptr; }

std::optional<Vec3> Navigation::nearestPoint(Vec3 point, float searchRadius) const {
  // Half extents of the search box, twice as far up and down as across: a radius of 2 reaches 4 m
  // vertically. Passing &point.x relies on Vec3 holding x, y and z as consecutive floats.
  const float half[3] = {searchRadius, searchRadius * 2, searchRadius};
  Vec3 out;
  if (!state_->nearest(&point.x, half, &out.x)) return std::nullopt;
  return out;
}

bool Navigation::pathExists(Vec3 from, Vec3 to) const {
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 start, end;
  dtPolyRef startRef = state_->nearest(&from.x, half, &start.x);
  dtPolyRef endRef = state_->nearest(&to.x, half, &end.x);
  if (!startRef || !endRef) return false;
  // Two points on one polygon need no search.
  if (startRef == endRef) return true;
  static thread_local std::vector<dtPolyRef> path(8192);
  int count = 0;
  dtStatus status = state_->query->findPath(startRef, endRef, &start.x, &end.x, &state_->filter, path.data(), &count,
                                            static_cast<int>(path.size()));
  // A search cut short by the node pool or the buffer says nothing either way: count it as no path.
  return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
         path[count - 1] == endRef;
}

// Works in two stages: a search for the chain of polygons from start to end, then a pull through
// that chain to its corner points. An empty result means that an end is off the mesh or no
// complete path was found.
std::vector<Vec3> Navigation::findPath(Vec3 from, Vec3 to) const {
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 start, end;
  dtPolyRef startRef = state_->nearest(&from.x, half, &start.x);
  dtPolyRef endRef = state_->nearest(&to.x, half, &end.x);
  if (!startRef || !endRef) return {};
  // One buffer per thread, reused between calls to save an allocation of 8192 references.
  static thread_local std::vector<dtPolyRef> path(8192);
  int count = 0;
  dtStatus status = state_->query->findPath(startRef, endRef, &start.x, &end.x, &state_->filter, path.data(), &count,
                                            static_cast<int>(path.size()));
  // Detour can report success for a path that stops at the reachable polygon closest to the goal,
  // or at the end of the buffer. Both are turned down here, so a caller never gets a route that
  // ends elsewhere.
  if (!dtStatusSucceed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || count == 0 ||
      path[count - 1] != endRef)
    return {};
  constexpr int kMaxCorners = 256;
  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  status = state_->query->findStraightPath(&start.x, &end.x, path.data(), count, corners.data(), nullptr, nullptr,
                                           &cornerCount, kMaxCorners);
  if (dtStatusFailed(status) || cornerCount == 0) return {};
  std::vector<Vec3> out(static_cast<size_t>(cornerCount));
  // Corners arrive as flat triples: corner 2 sits at indices 6, 7 and 8.
  for (int i = 0; i < cornerCount; ++i) out[i] = {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
  return out;
}

void Navigation::step(float dt) {
  // Carving comes first so that agents move on a mesh that already has this frame's obstacles in
  // it.
  carveObstacles();
  moveAgents(dt);
}

void Navigation::update(World& world) {
  log_ = &world.log();
  step(world.time().deltaTime());
}

void Navigation::sceneUnloading(World&) {
  state_->clear();
  // The agents stay listed and lose only their place in the crowd that is going away.
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
}

void Navigation::sceneLoaded(World& world) { bake(world); }

Navigation::Counts Navigation::counts() const {
  Counts c;
  c.tileRebuilds = state_->tileRebuilds;
  // The comparison adds 1 for each obstacle that is in the tile cache at present.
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
  auto entry = std::make_unique<detail::ObstacleEntry>();
  entry->owner = &obstacle;
  state_->obstacles.push_back(std::move(entry));
  // Nothing is carved yet; the flag makes the next carveObstacles rebuild.
  state_->obstaclesDirty = true;
  obstacle.nav_ = this;
}

void Navigation::detach(NavObstacle& obstacle) {
  auto& list = state_->obstacles;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->owner == &obstacle; });
  obstacle.nav_ = nullptr;
  if (it == list.end()) return;
  if ((*it)->ref && state_->cache) {
    // The touched count must be read before the removal, after which the reference is no longer
    // valid. The cache queues a limited number of requests, so while the queue is full the loop
    // below works it off by rebuilding and tries again.
    if (const dtTileCacheObstacle* o = state_->cache->getObstacleByRef((*it)->ref)) state_->tileRebuilds += o->ntouched;
    while (state_->cache->removeObstacle((*it)->ref) & DT_BUFFER_TOO_SMALL) state_->rebuildTouchedTiles();
    state_->obstaclesDirty = true;
  }
  list.erase(it);
}

void Navigation::obstacleChanged(NavObstacle& obstacle) {
  for (auto& e : state_->obstacles)
    if (e->owner == &obstacle) e->dirty = true;
  // Only marked here, so setting both center and size in a frame costs one carve.
  state_->obstaclesDirty = true;
}

// Takes changed boxes out of the tile cache, adds them again where they now stand, and rebuilds
// the touched tiles once at the end. Entries added in this pass are remembered, because their
// touched tiles are known only after that rebuild.
void Navigation::carveObstacles() {
  detail::NavState& s = *state_;
  if (!s.cache) return;
  std::vector<detail::ObstacleEntry*> added;
  for (auto& e : s.obstacles) {
    const Transform& t = e->owner->transform();
    // Skips a box that is in the cache and has neither changed nor moved. One with ref 0 is tried
    // again on each call.
    if (!e->dirty && e->ref && t.version() == e->version) continue;
    if (e->ref) {
      if (const dtTileCacheObstacle* o = s.cache->getObstacleByRef(e->ref)) s.tileRebuilds += o->ntouched;
      while (s.cache->removeObstacle(e->ref) & DT_BUFFER_TOO_SMALL) s.rebuildTouchedTiles();
      e->ref = 0;
    }
    e->dirty = false;
    e->version = t.version();
    Vec3 size = scale(e->owner->size(), t.lossyScale());
    // Widened by the agent radius because paths are those of an agent's centre: a box 4 m wide
    // with a radius of 0.5 gets a half width of 2.5. The height is not widened. The absolute value
    // keeps a mirrored (negative) scale from giving a negative extent.
    Vec3 half{std::fabs(size.x) * 0.5f + settings_.agentRadius, std::fabs(size.y) * 0.5f,
              std::fabs(size.z) * 0.5f + settings_.agentRadius};
    Vec3 center = t.transformPoint(e->owner->center());
    // The cache's boxes turn about the vertical axis only, so an obstacle's pitch and roll are not
    // carved.
    float yaw = yawOf(t);
    dtStatus status = s.cache->addBoxObstacle(&center.x, &half.x, yaw, &e->ref);
    // A full request queue is emptied by a rebuild, then the box gets one more try.
    if (status & DT_BUFFER_TOO_SMALL) {
      s.rebuildTouchedTiles();
      status = s.cache->addBoxObstacle(&center.x, &half.x, yaw, &e->ref);
    }
    if (dtStatusFailed(status)) e->ref = 0;
    else added.push_back(e.get());
    // Set even when adding failed, since the old box may have been removed and its tiles still
    // need rebuilding.
    s.obstaclesDirty = true;
  }
  if (!s.obstaclesDirty) return;
  s.obstaclesDirty = false;
  s.rebuildTouchedTiles();
  for (detail::ObstacleEntry* e : added)
    if (const dtTileCacheObstacle* o = s.cache->getObstacleByRef(e->ref)) s.tileRebuilds += o->ntouched;
}

NavObstacle::~NavObstacle() {
  // Only the world's teardown frees an obstacle without onDisable.
  if (nav_) nav_->detach(*this);
}

void NavObstacle::onEnable() {
  // The nav_ test keeps an obstacle from being listed twice. Without a Navigation system it simply
  // stays unattached.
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
  // Registered through the setters, so that a value written by way of the class info also marks an
  // attached obstacle as changed.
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
  // These two go through their setters as well, unlike the plain members above.
  info.fields.push_back(propertyField("speed", &NavAgent::speed, &NavAgent::setSpeed));
  info.fields.push_back(propertyField("acceleration", &NavAgent::acceleration, &NavAgent::setAcceleration));
  return info;
});

const Registration<NavSurface> kNavSurface([] { return ClassBuilder<NavSurface>("NavSurface").build(); });

}  // namespace

}  // namespace engine
