/*
 * Moves objects over the navmesh with a Detour crowd. Enabling an agent only lists it with the
 * scene's Navigation; the next moveAgents call that finds a crowd, and navmesh near the agent's
 * feet, gives it a crowd index. An index of -1 means it is off the crowd and its settings merely
 * wait in the fields. Each step places agents, refreshes stale path statuses, advances the crowd,
 * then copies positions back into the transforms. The transform's version, read after those
 * writes, tells the crowd's moves from those of game code.
 */
#include "platform/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/navigation/nav_native.h"
#include "platform/navigation/navigation.h"
#include "platform/core/object.h"

namespace engine {

namespace {

constexpr float kPlaceAcross = 2, kPlaceUp = 4;  // metres, as for the navigation's queries

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// Copies settings only. With nav_ and listIndex_ copied too, the copy's destructor would detach
// the original's place in the list.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      radius(other.radius),
      height(other.height),
      stoppingDistance(other.stoppingDistance),
      baseOffset(other.baseOffset),
      updateRotation(other.updateRotation),
      speed_(other.speed_),
      acceleration_(other.acceleration_) {}

NavAgent::~NavAgent() {
  // Only the world's teardown frees an agent without onDisable.
  if (nav_) nav_->detach(*this);
}

void NavAgent::onEnable() {
  if (auto* nav = world().system<Navigation>(); nav && !nav_) nav->attach(*this);
}

void NavAgent::onDisable() {
  if (nav_) nav_->detach(*this);
}

bool NavAgent::setDestination(Vec3 target) {
  if (!nav_ || !nav_->hasNavMesh()) {
    // Placed on the navmesh when the agent joins the crowd.
    destination_ = target;
    hasDestination_ = true;
    status_ = NavPathStatus::None;
    // Version -1 marks the status as not worked out, so moveAgents does it once the agent is in
    // the crowd.
    statusVersion_ = -1;
    return true;
  }
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 placed;
  // Extents are half sizes: a target 3 m above level ground is placed, one 5 m above is refused.
  if (!nav_->state_->nearest(&target.x, half, &placed.x)) {
    hasDestination_ = false;
    status_ = NavPathStatus::None;
    // Without this the crowd would walk on to the previous target.
    if (crowdIndex_ >= 0) nav_->state_->crowd->resetMoveTarget(crowdIndex_);
    return false;
  }
  destination_ = placed;
  hasDestination_ = true;
  if (crowdIndex_ >= 0) {
    updateStatus();
    requestTarget();
  }
  return true;
}

void NavAgent::setSpeed(float speed) {
  speed_ = std::max(0.0f, speed);
  pushParams();
}

void NavAgent::setAcceleration(float acceleration) {
  acceleration_ = std::max(0.0f, acceleration);
  pushParams();
}

void NavAgent::stop() {
  stopped_ = true;
  if (crowdIndex_ >= 0) nav_->state_->crowd->resetMoveTarget(crowdIndex_);
}

void NavAgent::resume() {
  // An agent already walking keeps its path instead of planning it again.
  if (!stopped_) return;
  stopped_ = false;
  requestTarget();
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  Vec3 from = transform().position() - Vec3{0, baseOffset, 0};
  if (crowdIndex_ < 0) return distance(from, destination_);
  const dtCrowdAgent* a = nav_->state_->crowd->getAgent(crowdIndex_);
  from = toVec(a->npos);
  // Until the crowd has a valid path and corners, the straight line stands in.
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0) return distance(from, destination_);
  // Along the corners the crowd steers by, then straight on to the target when the path
  // goes further than they reach.
  float d = 0;
  // On a line with the agent at 0, corners at 3 and 7 and the target at 12, the legs give 3 + 4 +
  // 5 = 12.
  for (int i = 0; i < a->ncorners; ++i) {
    Vec3 corner = toVec(&a->cornerVerts[i * 3]);
    d += distance(from, corner);
    from = corner;
  }
  if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) d += distance(from, toVec(a->targetPos));
  return d;
}

bool NavAgent::hasArrived() const {
  // remainingDistance is 0 without a destination, and a partial path also ends somewhere;
  // requiring Complete keeps both from counting as arrival.
  return crowdIndex_ >= 0 && status_ == NavPathStatus::Complete && remainingDistance() <= stoppingDistance;
}

Vec3 NavAgent::velocity() const {
  if (crowdIndex_ < 0) return {};
  return toVec(nav_->state_->crowd->getAgent(crowdIndex_)->vel);
}

void NavAgent::pushParams() {
  if (crowdIndex_ < 0) return;
  dtCrowd& crowd = *nav_->state_->crowd;
  // The update replaces the whole parameter set, so start from the present one.
  dtCrowdAgentParams p = crowd.getAgent(crowdIndex_)->params;
  p.maxSpeed = speed_;
  p.maxAcceleration = acceleration_;
  crowd.updateAgentParameters(crowdIndex_, &p);
}

void NavAgent::requestTarget() {
  if (crowdIndex_ < 0 || !hasDestination_ || stopped_) return;
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  Vec3 placed;
  // The crowd wants a polygon as well as a point, and only the point is stored, so it is looked up
  // again.
  if (dtPolyRef ref = nav_->state_->nearest(&destination_.x, half, &placed.x))
    nav_->state_->crowd->requestMoveTarget(crowdIndex_, ref, &placed.x);
}

// Needs an agent in the crowd. Partial covers every case where pathExists finds no full path, a
// search cut short included.
void NavAgent::updateStatus() {
  statusVersion_ = nav_->state_->version;
  const dtCrowdAgent* a = nav_->state_->crowd->getAgent(crowdIndex_);
  status_ = nav_->pathExists(toVec(a->npos), destination_) ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void Navigation::attach(NavAgent& agent) {
  agent.nav_ = this;
  agent.crowdIndex_ = -1;
  agent.listIndex_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
}

void Navigation::detach(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0 && state_->crowd) state_->crowd->removeAgent(agent.crowdIndex_);
  // The last agent fills the gap, so nothing is searched or shifted: removing index 1 of 5 moves
  // agent 4 to 1. The indices are cleared last because the agent may itself be the last.
  NavAgent* last = agents_.back();
  agents_[agent.listIndex_] = last;
  last->listIndex_ = agent.listIndex_;
  agents_.pop_back();
  agent.nav_ = nullptr;
  agent.crowdIndex_ = agent.listIndex_ = -1;
}

void Navigation::moveAgents(float dt) {
  detail::NavState& s = *state_;
  if (!s.crowd) return;
  const float half[3] = {kPlaceAcross, kPlaceUp, kPlaceAcross};
  for (NavAgent* a : agents_) {
    Transform& t = a->transform();
    // Game code moved the object since the crowd last did: put the agent down where it is now.
    if (a->crowdIndex_ >= 0 && t.version() != a->seenVersion_) {
      s.crowd->removeAgent(a->crowdIndex_);
      a->crowdIndex_ = -1;
    }
    if (a->crowdIndex_ < 0) {
      Vec3 feet = t.position() - Vec3{0, a->baseOffset, 0};
      Vec3 placed;
      // Too far from the navmesh: the agent stays listed and is tried again next step.
      if (!s.nearest(&feet.x, half, &placed.x)) continue;
      dtCrowdAgentParams p{};
      p.radius = std::min(a->radius, settings_.maxAgentRadius);
      p.height = a->height;
      p.maxAcceleration = a->acceleration_;
      p.maxSpeed = a->speed_;
      p.collisionQueryRange = p.radius * 12;
      p.pathOptimizationRange = p.radius * 30;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
      p.obstacleAvoidanceType = 3;
      p.separationWeight = 2;
      a->crowdIndex_ = s.crowd->addAgent(&placed.x, &p);
      if (a->crowdIndex_ < 0) {
        if (log_ && !reportedFull_)
          log_->write("navigation", "the crowd is full (" + std::to_string(settings_.maxAgents) + " agents); '" +
                                        a->gameObject().path() + "' waits for a place");
        reportedFull_ = true;
        continue;
      }
      a->written_ = t.position();
      a->seenVersion_ = t.version();
      a->statusVersion_ = -1;
      if (a->hasDestination_) {
        Vec3 target = a->destination_;
        // The destination was given before there was a navmesh: place it now.
        if (!a->setDestination(target)) continue;
      }
    }
    // A fresh destination or a fresh place in the crowd gets its status at once.
    if (a->hasDestination_ && a->statusVersion_ < 0) a->updateStatus();
  }
  replanStale(s.version);
  if (dt > 0) s.crowd->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ca = s.crowd->getAgent(a->crowdIndex_);
    Transform& t = a->transform();
    Vec3 position = toVec(ca->npos) + Vec3{0, a->baseOffset, 0};
    // An agent at rest leaves its transform and version untouched.
    if (position == a->written_) continue;
    t.setPosition(position);
    Vec3 heading{ca->vel[0], 0, ca->vel[2]};
    if (a->updateRotation && heading.length() > 0.1f) t.setRotation(Quat::lookRotation(heading));
    a->written_ = position;
    // Read after both writes; otherwise the crowd's own move would look like a teleport next step.
    a->seenVersion_ = t.version();
  }
}

void Navigation::replanStale(int version) {
  // After a navmesh change every agent's status is stale; a few are worked out again each step,
  // in turn round the list, so that the change costs no long frame.
  const size_t n = agents_.size();
  int budget = settings_.replansPerStep > 0 ? settings_.replansPerStep : static_cast<int>(n);
  size_t next = replanFrom_;
  for (size_t k = 0; k < n && budget > 0; ++k) {
    // With 5 agents, a start at 3 and a budget of 2, all stale, this updates 3 and 4 and leaves 0
    // for the next step. Agents that need nothing use no budget.
    NavAgent* a = agents_[(replanFrom_ + k) % n];
    if (a->crowdIndex_ < 0 || !a->hasDestination_ || a->statusVersion_ == version) continue;
    a->updateStatus();
    --budget;
    next = (replanFrom_ + k + 1) % n;
  }
  replanFrom_ = n ? next % n : 0;
}

}  // namespace engine
