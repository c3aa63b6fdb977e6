#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Navigation;

/// Whether the destination can be reached.
enum class NavPathStatus {
  None,      // no destination
  Complete,  // the path leads to the destination
  Partial,   // the destination cannot be reached; the agent walks to the nearest place it can
};

/// Walks its object over the navmesh. The crowd moves the agent once a frame and writes its
/// position (on the navmesh surface, plus baseOffset) into the transform; an object moved by
/// game code in between is taken as a teleport and the agent is put back on the mesh there.
/// An agent joins the crowd while enabled on an active object and once there is a navmesh.
class NavAgent : public Component {
 public:
  float radius = 0.5f;            // metres, kept from walls and other agents
  float height = 2;               // metres
  float stoppingDistance = 0.1f;  // metres from the destination that count as arrived
  float baseOffset = 0;           // metres from the navmesh surface to the object's origin
  bool updateRotation = true;     // turn the object towards where it walks

  NavAgent() = default;
  NavAgent(const NavAgent& other);
  ~NavAgent() override;

  /// Walks to the point of the navmesh nearest `target`; false, and no destination, when no
  /// walkable place is near it. A stopped agent stays stopped.
  bool setDestination(Vec3 target);
  /// The destination as placed on the navmesh.
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }

  /// Metres a second.
  float speed() const { return speed_; }
  void setSpeed(float speed);
  /// Metres a second per second.
  float acceleration() const { return acceleration_; }
  void setAcceleration(float acceleration);

  /// Halts the agent where it is; the destination is kept.
  void stop();
  /// Walks on to the destination after a stop.
  void resume();
  bool isStopped() const { return stopped_; }

  NavPathStatus pathStatus() const { return status_; }
  /// Metres still to walk along the path; 0 without a destination.
  float remainingDistance() const;
  /// The path is complete and the agent is within stoppingDistance of its end.
  bool hasArrived() const;
  /// Whether the agent stands on the navmesh (is in the crowd).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  /// Metres a second, as the crowd moved it last.
  Vec3 velocity() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Navigation;
  void pushParams();
  void requestTarget();
  void updateStatus();

  float speed_ = 3.5f;
  float acceleration_ = 8;
  Navigation* nav_ = nullptr;  // set while registered with the scene's navigation
  int crowdIndex_ = -1;        // index in the crowd, -1 while not on the navmesh
  int listIndex_ = -1;         // index in the navigation's agent list
  Vec3 destination_;
  bool hasDestination_ = false;
  bool stopped_ = false;
  NavPathStatus status_ = NavPathStatus::None;
  Vec3 written_;               // the world position last written into the transform
  uint64_t seenVersion_ = 0;   // the transform's version after the crowd last placed it
  int statusVersion_ = -1;     // navmesh version the status was worked out for
};

}  // namespace engine
