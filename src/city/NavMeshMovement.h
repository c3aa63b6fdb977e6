#pragma once

#include <vector>

#include "platform/graphics/animator.h"
#include "platform/core/component.h"
#include "platform/navigation/nav_agent.h"
#include "platform/core/object.h"
#include "platform/core/run_state.h"

// A pedestrian or edible animal walking its route on the navmesh: it runs and cries while the
// player's animal is near, and when eaten it vanishes and returns to the start of its route ten
// seconds later.
//
// Noticing the animal spends the walker's cry allowance on a cry for help, which it has again
// once the animal has left.
//
// The route: the agent first walks to Referencmovingpoint, then from waypoint to waypoint, and
// after the last one back to the first, so the route loops for as long as the level lasts.
class NavMeshMovement : public engine::Component {
 public:
  engine::Ref<engine::NavAgent> agent;                    // the agent on this object
  bool increment = true;                                  // calm: the animal is out of sight
  engine::Ref<engine::GameObject> destination;            // the current waypoint
  engine::Ref<engine::GameObject> MovingPoints;           // parent of the waypoints, in order
  int pointCount = 0;                                     // index of the current waypoint
  std::vector<engine::Ref<engine::GameObject>> targertArray;  // the waypoints, filled at start
  bool Helpsound = false;                                 // cry allowance
  // The values behind the statics below: one set per run, made with the world.
  struct Statics {
    bool Finddistance = false;  // the distance test is on
    bool Range = false;  // the animal is near some pedestrian
  };
  static constexpr engine::RunValue<&Statics::Finddistance> Finddistance{};
  engine::Ref<engine::GameObject> Referencmovingpoint;    // the first place the agent walks to
  engine::Ref<engine::GameObject> agentDestination;       // copy of Referencmovingpoint
  float targetSwitchDistance = 7;                         // metres: a waypoint this near is reached
  float LookRadius = 10;                                  // metres at which the animal is noticed
  static constexpr engine::RunValue<&Statics::Range> Range{};
  engine::Ref<engine::Animator> animator;                 // on this object
  float AIsoundDelay = 3;                                 // seconds between cries
  engine::Ref<engine::GameObject> player;                 // the animal being played; found when needed
  bool IsLive = true;                                     // false once eaten: no more cries

  void start() override;
  void update() override;
  /// Takes the pedestrian out on the next frame; `direction` and `force` are kept for the fall.
  void startragdoll(engine::Transform& direction, float force);
  /// Hides the pedestrian and starts its ten seconds away.
  void delayragdoll();
  void Dead();
  /// Back at the first waypoint, shown again.
  void Respawn();
  /// Calm again: walking at 3 m/s.
  void Walk();
  /// Cries again AIsoundDelay seconds later.
  void Delay();
  void Civillian_voice();
  void PauseMovement();
  void ResumeMovement();

 private:
  void alarm();
  void followRoute();
  engine::Ref<engine::GameObject> heading_;  // where the agent was last sent
  engine::Ref<engine::GameObject> ragdollDirection_;  // the push of the fall, kept for a ragdoll
  float ragdollForce_ = 0;                          // newtons
};

/// The animal being played: the selected entry of the set-up holder of the kind whose flag is 1;
/// null when no kind's flag is.
engine::GameObject* playedAnimal(engine::World& world);
