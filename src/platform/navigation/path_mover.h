#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;

/// Walks its object along a path of waypoints, the children of `path` in order, back to the
/// first after the last, at `speed` metres a second of game time over the ground plane, facing
/// where it goes. It plays the animator's `walkState` while walking and `idleState` once
/// stopped, and keeps a bool parameter named like the walk state (when the controller has one)
/// true while walking; a stopped mover stays where it is until resumed.
class WaypointMover : public Component {
 public:
  Ref<GameObject> path;               // parent of the waypoints
  float speed = 2;                    // metres a second
  float arriveDistance = 0.2f;        // metres from a waypoint that count as reached
  std::string walkState = "Walk";
  std::string idleState = "Idle";

  void start() override;
  void update() override;
  /// Halts the walk and plays the idle state.
  void stop();
  /// Walks on towards the current waypoint.
  void resume();
  bool isStopped() const { return stopped_; }
  /// Index of the waypoint it walks to.
  int current() const { return current_; }

 private:
  void walking(bool on);
  int current_ = 0;
  bool stopped_ = false;
};

}  // namespace engine
