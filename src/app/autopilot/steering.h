#pragma once

#include <vector>

#include "app/autopilot/goals.h"
#include "app/autopilot/perception.h"
#include "app/autopilot/planning.h"
#include "app/autopilot/pursuit.h"
#include "app/autopilot/reporter.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// The autopilot's thumb on the stick and the attack button: it walks the planned way, keeps out
// of the defenders' reach, strikes where a blow lands and works itself loose when wedged.
namespace app::pilot {

class Steering {
 public:
  Steering(engine::World& world, const Perception& seen, const Planner& planner, Goals& goals,
           const Reporter& reporter)
      : world_(world), seen_(seen), planner_(planner), goals_(goals), reporter_(reporter) {}

  /// Sets the input for one frame on the way to `target`: to strike it (a mission target) or
  /// to run into it (a meal).
  void steer(engine::GameObject& animal, engine::GameObject& target, bool strike, Pursuit& pursuit);
  /// Lets go of the stick and the buttons.
  void release();
  const Approach& approach() const { return approach_; }

 private:
  /// Where the animal heads for this frame: the target's foot, its strike spot, or the staging
  /// point out of a defender's round on the way to that spot.
  engine::Vec3 aim(engine::GameObject& animal, engine::GameObject& target, bool strike, Pursuit& pursuit);
  /// Goes on battering the building in the way; false once it is down or the time is up.
  bool batter(engine::GameObject& animal, Pursuit& pursuit);
  /// Once a second: whether the animal has come nearer; when not, it batters the building in
  /// the way, eats for the energy to do so, or steps aside or jumps.
  void checkProgress(engine::GameObject& animal, engine::GameObject& target, bool strike, engine::Vec3 next,
                     Pursuit& pursuit);
  /// `want` when no defender can reach the animal's body on that way within the next moments
  /// (a zero `want`: when none can reach it standing still); else the way that keeps it out of
  /// reach and gives up the least of `want`, a zero vector for standing still. `changed` tells.
  engine::Vec3 avoidGuards(engine::GameObject& animal, engine::Vec3 want, bool& changed) const;
  /// Faces `struck` and presses the attack button when it takes a press.
  void strikeAt(engine::GameObject& animal, const engine::GameObject& struck, const Pursuit& pursuit);
  void setStick(engine::Vec3 direction, bool sprint);

  engine::World& world_;
  const Perception& seen_;
  const Planner& planner_;
  Goals& goals_;
  const Reporter& reporter_;
  Approach approach_;
  std::vector<engine::Vec3> badSpots_;                  // strike spots the animal could not strike from
  const engine::GameObject* lastSpotTarget_ = nullptr;  // the target `badSpots_` belong to
  Move move_ = Move::Travel;
  int moveFrames_ = 0;                        // frames left of battering, a sidestep or a leap
  engine::Vec3 detour_;                       // the way of a sidestep or a leap
  engine::Ref<engine::GameObject> batter_;    // the building in the way, being brought down
  bool jumpHeld_ = false;                     // the jump button is down
};

}  // namespace app::pilot
