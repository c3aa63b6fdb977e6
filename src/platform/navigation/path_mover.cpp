/*
 * Steps an object towards one child of the path each frame and keeps its animator in line with
 * that. update does the moving and advances the index, while start, stop and resume reach the
 * animator through walking. Stopping leaves the index alone, so resume heads for the same
 * waypoint.
 */
#include "platform/navigation/path_mover.h"

#include <cmath>

#include "platform/graphics/animator.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

void WaypointMover::start() {
  if (!stopped_) walking(true);
}

void WaypointMover::update() {
  GameObject* p = path.get();
  if (stopped_ || !p || p->children().empty()) return;
  const auto& points = p->children();
  // The children can change between frames, so an index past the end starts over.
  if (current_ >= static_cast<int>(points.size())) current_ = 0;
  Vec3 here = transform().position();
  Vec3 target = points[current_]->transform().position();
  Vec3 flat{target.x - here.x, 0, target.z - here.z};
  float left = flat.length();
  // Arriving uses up the frame without a move. It also keeps a zero distance from the division
  // below.
  if (left <= arriveDistance) {
    current_ = (current_ + 1) % static_cast<int>(points.size());
    return;
  }
  // Never steps past the waypoint: with 0.5 left, speed 2 and 0.1 seconds, the stride is 0.2.
  float stride = std::min(left, speed * world().time().deltaTime());
  Vec3 step = flat * (stride / left);
  transform().setPosition(here + step);
  // Looks one step beyond the new position; step has no height, so the object stays level.
  transform().lookAt(here + step + step, Vec3::up());
}

void WaypointMover::stop() {
  stopped_ = true;
  walking(false);
}

void WaypointMover::resume() {
  stopped_ = false;
  walking(true);
}

void WaypointMover::walking(bool on) {
  auto* animator = getComponent<Animator>();
  const AnimatorController* controller = animator ? animator->controller() : nullptr;
  if (!controller) return;
  // The bool keeps the state once played; a state of someone else's (an attack) plays to its end.
  if (const AnimParam* p = controller->findParam(walkState); p && p->type == AnimParamType::Bool)
    animator->setBool(walkState, on);
  const std::string& state = on ? walkState : idleState;
  bool mine = animator->currentState() == walkState || animator->currentState() == idleState;
  if (mine && controller->findState(state)) animator->play(state);
}

namespace {
const Registration<WaypointMover> kRegistration([] {
  return ClassBuilder<WaypointMover>("WaypointMover")
      .field("path", &WaypointMover::path)
      .field("speed", &WaypointMover::speed)
      .field("arriveDistance", &WaypointMover::arriveDistance)
      .field("walkState", &WaypointMover::walkState)
      .field("idleState", &WaypointMover::idleState)
      .op("stop", &WaypointMover::stop)
      .op("resume", &WaypointMover::resume)
      .build();
});
}  // namespace

}  // namespace engine
