#pragma once

#include <optional>
#include <vector>

#include "app/autopilot/perception.h"
#include "app/autopilot/pursuit.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {
class Navigation;
}

// The autopilot's ways across the city: along the navmesh, round the defenders' rounds, to a
// place from which a blow lands.
namespace app::pilot {

/// Moves each turning corner of a path away from what it turns round (which lies towards the
/// chord between its neighbours), so that a wide body clears the corner of a building.
void widenCorners(const engine::Navigation& nav, std::vector<engine::Vec3>& path, float by);

class Planner {
 public:
  Planner(engine::World& world, const Perception& seen) : world_(world), seen_(seen) {}

  /// The corners to `foot`, led round the defenders' rounds where a way round exists.
  std::vector<engine::Vec3> path(engine::GameObject& animal, engine::Vec3 foot, Way way) const;
  /// Where to stand to strike a mission target: the walkable side least inside the defenders'
  /// rounds, the nearest walkable place to it when no defender is near; away from `badSpots`,
  /// where the animal could not strike from.
  engine::Vec3 strikeSpot(engine::GameObject& animal, engine::GameObject& target,
                          const std::vector<engine::Vec3>& badSpots) const;
  /// For a strike spot inside a defender's round, a place straight out from the round beyond its
  /// reach, from which the animal goes in square to the round; none when the spot is clear.
  std::optional<engine::Vec3> stagingPoint(engine::GameObject& animal, engine::Vec3 spot) const;

 private:
  engine::World& world_;
  const Perception& seen_;
};

}  // namespace app::pilot
