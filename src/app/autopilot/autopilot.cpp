/*
 * Runs the autopilot one frame at a time: step() reports events, deals with the panels, then picks
 * a need and a target and hands the target to the steering. The pursuit is the state that goals,
 * steering and reporter share from step to step. Once the level is won or lost the outcome sticks,
 * and later steps return it at once.
 */
#include "app/autopilot/autopilot.h"

#include "app/autopilot/goals.h"
#include "app/autopilot/panels.h"
#include "app/autopilot/perception.h"
#include "app/autopilot/planning.h"
#include "app/autopilot/pursuit.h"
#include "app/autopilot/reporter.h"
#include "app/autopilot/steering.h"
#include "level/level_kinds.h"
#include "platform/store/store.h"

namespace app {

// Members are built in the header's order, not this list's, so perception must stay declared first
// and steering after the planner, goals and reporter it borrows.
Autopilot::Autopilot(engine::World& world, std::function<void(const std::string&)> report, int idleFrames)
    : world_(world),
      idleFrames_(idleFrames),
      seen_(std::make_unique<pilot::Perception>(world)),
      reporter_(std::make_unique<pilot::Reporter>(world, *seen_, std::move(report))),
      planner_(std::make_unique<pilot::Planner>(world, *seen_)),
      goals_(std::make_unique<pilot::Goals>(world, *seen_)),
      steering_(std::make_unique<pilot::Steering>(world, *seen_, *planner_, *goals_, *reporter_)),
      pursuit_(std::make_unique<pilot::Pursuit>()) {}

// Runs while the helpers still exist, as the members are destroyed only after this body.
Autopilot::~Autopilot() { steering_->release(); }

std::string Autopilot::describe() const { return reporter_->describe(*pursuit_, steering_->approach()); }

Autopilot::Outcome Autopilot::step() {
  if (outcome_ != Outcome::Playing) return outcome_;
  // Comes before the panels so that an event of the last frame is told ahead of the result line.
  reporter_->reportEvents();
  switch (pilot::drivePanels(world_)) {
    case pilot::PanelState::Clear: break;
    case pilot::PanelState::Pressed: steering_->release(); return outcome_;
    case pilot::PanelState::Won:
      outcome_ = Outcome::Completed;
      steering_->release();
      reporter_->say("complete: the level is won");
      return outcome_;
    case pilot::PanelState::Lost:
      outcome_ = Outcome::Failed;
      steering_->release();
      reporter_->say("failed: the level is lost");
      return outcome_;
  }
  if (!world_.find("Panels")) return outcome_;  // the level is still loading
  // Counts down only on steps with the panels clear and the level loaded.
  if (idleFrames_ > 0) {
    // Standing idle a while after the start shifts every defender's walk against the animal's.
    --idleFrames_;
    steering_->release();
    return outcome_;
  }

  engine::GameObject* animal = level::activeAnimal(pilot::kindFromKeys(world_.store()));
  float energy = pilot::energyLeft();
  goals_->updateErrand(energy);
  pilot::Need need = goals_->need();
  if (!animal || !animal->activeInHierarchy() || need == pilot::Need::Nothing) {
    steering_->release();
    return outcome_;
  }
  engine::GameObject* target = goals_->pick(need, *animal, *pursuit_, energy);
  if (!target) {
    steering_->release();
    return outcome_;
  }
  if (reporter_->tracing()) reporter_->traceStep(*animal, need, *pursuit_, steering_->approach());
  steering_->steer(*animal, *target, !pilot::isMeal(need), *pursuit_);
  return outcome_;
}

}  // namespace app
