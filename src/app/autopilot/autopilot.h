#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/autopilot/demo_level.h"
#include "platform/core/world.h"

namespace app {

namespace pilot {
class Goals;
class Perception;
class Planner;
class Reporter;
class Steering;
struct Pursuit;
}  // namespace pilot

/// Plays a level as a player would: it presses the panels' buttons through the canvas hit test
/// and steers with the input facility's stick and attack buttons, towards what the mission
/// counts (the herd, the walkers, the marked buses and buildings), along the navmesh.
class Autopilot {
 public:
  enum class Outcome { Playing, Completed, Failed };

  /// `report` receives a line per mission event (a meal, a bus, a building, the result). With
  /// `idleFrames` the animal stands still that many frames once play has begun.
  Autopilot(engine::World& world, std::function<void(const std::string&)> report, int idleFrames = 0);
  ~Autopilot();

  /// Looks at the scene after a frame and sets the input for the next one.
  Outcome step();
  /// One line on where the animal is and what it heads for, for a report of a level not won.
  std::string describe() const;

 private:
  engine::World& world_;
  int idleFrames_ = 0;
  Outcome outcome_ = Outcome::Playing;
  // Perception first: the others look through it.
  std::unique_ptr<pilot::Perception> seen_;
  std::unique_ptr<pilot::Reporter> reporter_;
  std::unique_ptr<pilot::Planner> planner_;
  std::unique_ptr<pilot::Goals> goals_;
  std::unique_ptr<pilot::Steering> steering_;
  std::unique_ptr<pilot::Pursuit> pursuit_;
};

}  // namespace app
