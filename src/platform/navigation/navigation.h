#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace engine {

class NavAgent;
class Navigation;
namespace detail {
struct NavState;
struct NavGeometry;
class NavBake;
struct BakedFile;
}

/// How the navmesh is baked and how many agents and obstacles it takes.
struct NavSettings {
  float cellSize = 0.3f;      // metres, across
  float cellHeight = 0.2f;    // metres, up
  float agentRadius = 0.5f;   // metres kept clear of walls and obstacles
  float agentHeight = 2.0f;   // metres of headroom a walkable place needs
  float agentClimb = 0.6f;    // metres: a higher step is a wall
  float maxSlope = 45;        // degrees: a steeper surface is not walkable
  int tileCells = 48;         // cells along a tile's side
  int maxObstacles = 1024;    // NavObstacles carved at once
  int maxAgents = 1024;
  float maxAgentRadius = 2;   // metres: the largest NavAgent radius the crowd handles
  float ignoreSmallerThan = 0;  // metres: an obstacle collider no longer than this across is not baked
  // A second navmesh for a body much wider than a walker, which the walkers' navmesh would lead
  // between posts and through gaps it does not fit: baked beside the first when above 0, on
  // coarser cells, for path queries only (no crowd walks it).
  float wideAgentRadius = 0;  // metres kept clear on the wide navmesh
  float wideCellSize = 0.5f;  // metres, across
  float wideIgnoreSmallerThan = 0;  // metres: ignoreSmallerThan on the wide navmesh (what a wide body tramples)
  float wideAgentClimb = 0;         // metres a wide body steps up; 0: as high as a walker
  // Obstacle changes reach the navmesh a few tiles a frame, so that a building that falls
  // or rocks costs no long frame; the agents whose path may have changed re-plan a few a frame.
  int tileRebuildsPerStep = 4;  // tiles rebuilt for obstacles in one step (a building touches up to 4); 0: all at once
  int replansPerStep = 8;       // agents whose path status is worked out again in one step
  float recarveDistance = 0;  // metres an obstacle's box moves or grows before it is carved anew (0: any move)
  float recarveTurn = 0;      // degrees an obstacle turns before it is carved anew (0: any turn)
};

/// Which navmesh a query runs on: the walkers' or the wide bodies' (NavSettings::wideAgentRadius).
/// A query for a wide body runs on the walkers' navmesh when no wide one is baked.
enum class NavBody { Walker, Wide };

/// Marks walkable ground: the static colliders on this object and below it are baked into the
/// navmesh as ground. Every other static collider (not a trigger, not moved by a rigid body) is
/// baked as an obstacle, unless its object or an ancestor carries a NavObstacle.
class NavSurface : public Component {};

/// A box carved out of the navmesh while enabled, without a new bake: only the tiles it
/// touches are rebuilt. Put it on something that may go away or move (a building that can
/// fall); the bake leaves such objects out. The box follows the object's position, scale and
/// turn about the vertical axis, and is widened by the agents' radius.
class NavObstacle : public Component {
 public:
  NavObstacle() = default;
  NavObstacle(const NavObstacle& other) : Component(other), center_(other.center_), size_(other.size_) {}
  ~NavObstacle() override;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  /// Full edge lengths before scale, metres.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Navigation;
  Vec3 center_;
  Vec3 size_ = Vec3::one();
  Navigation* nav_ = nullptr;  // set while registered
};

/// The navmesh and the crowd of one scene. The navmesh is baked from the scene's colliders
/// when the scene has been built (sceneLoaded), in tiles kept in a tile cache so that an
/// obstacle added or removed later rebuilds only the tiles it touches. The crowd moves the
/// enabled NavAgents once a frame, after the components' update.
class Navigation : public System {
 public:
  explicit Navigation(NavSettings settings = {});
  ~Navigation() override;

  const NavSettings& settings() const { return settings_; }

  /// Bakes the navmesh from the scene as it is now; false (and a log line) when it could not
  /// be built. A scene without NavSurface colliders has no navmesh and bakes nothing.
  bool bake(World& world);
  /// Takes this scene's bakes from a file of baked tiles at `path`, when it was baked from the
  /// same geometry and settings; otherwise the navmesh is baked live and that is said once on
  /// standard error. Holds until the scene unloads.
  void useBakedFile(std::string path);
  /// Whether a missing, stale or unreadable baked file is written anew from the live bake
  /// (the bake tool's and the harness's cache; the game leaves its files as installed).
  void setRewriteStale(bool rewrite) { rewriteStale_ = rewrite; }
  /// Whether there is a navmesh to walk on.
  bool hasNavMesh(NavBody body = NavBody::Walker) const;

  /// The point of the navmesh nearest `point` within `searchRadius` metres across (and twice
  /// that up and down); none when no walkable place is that near.
  std::optional<Vec3> nearestPoint(Vec3 point, float searchRadius = 2, NavBody body = NavBody::Walker) const;
  /// Like nearestPoint, but only among the places an agent near `from` can walk to: a place
  /// walled off from it (a gap between a building and a wall) does not count.
  std::optional<Vec3> nearestReachablePoint(Vec3 from, Vec3 point, float searchRadius = 2,
                                            NavBody body = NavBody::Walker) const;
  /// Whether an agent could walk from near `from` to near `to`.
  bool pathExists(Vec3 from, Vec3 to, NavBody body = NavBody::Walker) const;
  /// The corners of the walk from near `from` to near `to`, the start first and the end last;
  /// empty when either end is off the navmesh or no complete path joins them.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to, NavBody body = NavBody::Walker) const;

  /// Whether every obstacle change has reached the navmesh (none waits for its tiles).
  bool upToDate() const;
  /// Carves pending obstacles, moves the crowd by `dt` seconds and writes the agents' poses.
  /// update() calls it with the frame's game time; public for benchmarks and tools.
  void step(float dt);

  void update(World& world) override;
  void sceneUnloading(World& world) override;
  /// Bakes right away, or, when the world spreads loads over frames, gathers the scene's
  /// geometry and leaves the bake to settle().
  void sceneLoaded(World& world) override;
  /// Bakes tiles for about `budget` seconds; true while some are left.
  bool settle(World& world, double budget) override;
  std::string_view costName() const override { return "navigation"; }

  struct Counts {
    int tiles = 0;          // navmesh tiles with polygons
    int polygons = 0;
    int agents = 0;         // agents walking in the crowd
    int obstacles = 0;      // obstacles carved
    int tileRebuilds = 0;   // tiles rebuilt for obstacles since the bake
    bool fromBakedFile = false;  // the last bake took its tiles from a baked file
  };
  Counts counts() const;

  /// The Detour objects, for the engine's own sources and benchmarks only.
  detail::NavState& native() { return *state_; }

 private:
  friend class NavAgent;
  friend class NavObstacle;
  void attach(NavAgent& agent);
  void detach(NavAgent& agent);
  void attach(NavObstacle& obstacle);
  void detach(NavObstacle& obstacle);
  void obstacleChanged(NavObstacle& obstacle);
  void carveObstacles();
  void moveAgents(float dt);
  /// Works out again the path status of up to settings_.replansPerStep agents that predate
  /// navmesh version `version`.
  void replanStale(int version);
  /// The navmesh a query for `body` runs on.
  const detail::NavState& stateFor(NavBody body) const;
  /// The walkers' navmesh, then the wide one when there is one.
  std::vector<detail::NavState*> states() const;

  NavSettings settings_;
  Log* log_ = nullptr;        // the world's, once it has baked or updated
  bool reportedFull_ = false;  // the crowd-full line is written once a bake
  std::unique_ptr<detail::NavState> state_;
  std::unique_ptr<detail::NavState> wide_;  // null unless settings_.wideAgentRadius > 0
  std::vector<NavAgent*> agents_;
  size_t replanFrom_ = 0;      // where in agents_ the next step's re-planning starts
  std::string bakedFile_;      // baked tiles for this scene's bakes; empty for none
  bool rewriteStale_ = false;
  bool fromBakedFile_ = false;  // the last bake's tiles came from bakedFile_
  std::set<std::string> reported_;  // the lines about baked files said so far, each said once
  void report(World& world, const std::string& line);
  std::unique_ptr<detail::NavBake> walkerBake_, wideBake_;  // bakes going on over frames
  std::unique_ptr<detail::BakedFile> bakedLayers_;  // what those bakes take from bakedFile_
  // Before those bakes start: the scene's geometry is still to gather, or gathered and the
  // baked file still to read (a frame's piece each).
  bool gatherPending_ = false;
  std::shared_ptr<const detail::NavGeometry> sliceGeometry_;
  /// The scene's tiles read from bakedFile_ when it is fresh (null when none is set or it is
  /// not), after saying once what is wrong with it.
  std::unique_ptr<detail::BakedFile> readBaked(World& world, const detail::NavGeometry& geometry, uint64_t& hash);
  /// Reads the baked file for the gathered sliceGeometry_ and starts the bakes over frames.
  void startSlicedBake(World& world);
};

}  // namespace engine
