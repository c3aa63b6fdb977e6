#pragma once

#include <set>

#include "app/autopilot/perception.h"
#include "app/autopilot/pursuit.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// The autopilot's choice of what to do next: what the mission still asks for, whether to eat
// first, and which walker or mission target to head for.
namespace app::pilot {

inline bool isMeal(Need need) { return need == Need::Animal || need == Need::Person || need == Need::AnyMeal; }

class Goals {
 public:
  Goals(engine::World& world, const Perception& seen) : world_(world), seen_(seen) {}

  Errand errand() const { return errand_; }
  /// Out of energy for a blow, the animal feeds; with the bar full again, back to the mission.
  void updateErrand(float energy);
  /// Too little energy for what it must strike next: it eats first.
  void startFeeding() { errand_ = Errand::Feeding; }
  /// What the level's mission still asks for.
  Need need() const;
  /// Keeps the pursuit's target while it still serves `need` and the animal gets on with it;
  /// else (and every half second for a meal, which moves) chooses the best one anew. Null when
  /// none is left.
  engine::GameObject* pick(Need need, engine::GameObject& animal, Pursuit& pursuit, float energy);
  /// Leaves the target for a while: it is tried again once every other one has been, or later.
  void giveUp(const engine::GameObject* target) { givenUp_.insert(target); }

 private:
  /// The nearest candidate for `need` that the navmesh joins to the animal, keeping off the
  /// defenders' rounds for a meal.
  engine::GameObject* choose(Need need, engine::GameObject& animal);

  engine::World& world_;
  const Perception& seen_;
  Errand errand_ = Errand::Mission;
  std::set<const engine::GameObject*> givenUp_;  // targets left for the time being
  int givenUpFrames_ = 0;                        // frames since `givenUp_` was last emptied
};

}  // namespace app::pilot
