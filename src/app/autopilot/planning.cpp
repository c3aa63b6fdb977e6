#include "app/autopilot/planning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/navigation.h"

namespace app::pilot {

namespace {

/// The navmesh the animal plans its way on: the wide one, which keeps a body clear of walls and
/// of the gaps walkers take, for a body too broad for them (a gorilla, a grown dinosaur) or too
/// long to turn in them (a snake's sixteen metres).
engine::NavBody planBody(const engine::GameObject& animal) {
  Body body = bodyOf(animal);
  bool wide = clearance(animal) >= kWideNavBody || body.front - body.back >= kLongBody;
  return wide ? engine::NavBody::Wide : engine::NavBody::Walker;
}

}  // namespace

void widenCorners(const engine::Navigation& nav, std::vector<engine::Vec3>& path, float by) {
  if (path.size() < 3) return;
  std::vector<engine::Vec3> widened = path;
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    engine::Vec3 back = flat(path[i - 1] - path[i]).normalized();
    engine::Vec3 ahead = flat(path[i + 1] - path[i]).normalized();
    engine::Vec3 inward = back + ahead;
    if (inward.length() < 1e-3f) continue;  // no turn
    // As far out as the walkable ground allows, down to the corner itself; the stretches to its
    // neighbours must stay on walkable ground too (not cut across a building).
    auto walkable = [&](engine::Vec3 p) {
      auto on = nav.nearestPoint(p, 0.3f);
      return on && flatDistance(*on, p) < 0.2f;
    };
    auto clearLine = [&](engine::Vec3 a, engine::Vec3 b) {
      float length = flatDistance(a, b);
      for (float d = 1; d < length; d += 1)
        if (!walkable(a + flat(b - a) * (d / length))) return false;
      return true;
    };
    for (float share : {1.0f, 0.6f, 0.3f}) {
      engine::Vec3 out = path[i] - inward.normalized() * (by * share);
      if (walkable(out) && clearLine(widened[i - 1], out) && clearLine(out, path[i + 1])) {
        widened[i] = out;
        break;
      }
    }
  }
  path = std::move(widened);
}

std::vector<engine::Vec3> Planner::path(engine::GameObject& animal, engine::Vec3 foot, Way way) const {
  auto* nav = world_.system<engine::Navigation>();
  if (!nav || !nav->hasNavMesh()) return {};
  engine::Vec3 here = animal.transform().position();
  // A broad or long animal walks the wide navmesh where that joins it to the place; else a
  // walker's way (also once the wide one has wedged it: it counts the raised squares' ledges as
  // steps a snake cannot take).
  engine::NavBody body = way == Way::Walker ? engine::NavBody::Walker : planBody(animal);
  std::vector<engine::Vec3> direct = nav->findPath(here, foot, body);
  engine::Vec3 end = foot;  // where the navmesh's ways end; `foot` is then straight on from there
  if (direct.empty() && body == engine::NavBody::Wide && clearance(animal) >= kWideNavBody)
    // The place lies off the wide navmesh (beside a bus at the kerb): a broad body takes the
    // wide way to the nearest place it reaches near there, then goes straight on; a walker's
    // way could lead it into a gap between two buildings.
    if (auto near = nav->nearestReachablePoint(here, foot, 10, body)) {
      direct = nav->findPath(here, *near, body);
      if (!direct.empty()) direct.push_back(foot), end = *near;
    }
  if (direct.empty()) body = engine::NavBody::Walker, direct = nav->findPath(here, foot);
  const std::vector<Guard>& all = seen_.guards();
  if (all.empty() || direct.size() < 2) return direct;
  float zone = seen_.guardZone(animal);
  auto depthOf = [&](engine::Vec3 p) {
    float least = std::numeric_limits<float>::max();
    for (const Guard& g : all) least = std::min(least, roundDistance(p, g.round));
    return least;
  };
  auto inside = [&](engine::Vec3 p) { return depthOf(p) < zone; };
  // The stretches inside a round at the start (the animal stands there) and at the end (the
  // target does) cannot be helped, and count for nothing, as long as they go no nearer the
  // round than the animal or the target stands.
  float startDepth = depthOf(here), endDepth = depthOf(foot);
  bool startInside = startDepth < zone, endInside = endDepth < zone;
  auto cost = [&](const std::vector<engine::Vec3>& path) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += flatDistance(path[i - 1], path[i]);
    float walked = 0, penalty = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      float stretch = flatDistance(path[i - 1], path[i]);
      for (float d = 0; d < stretch; d += 1.0f) {
        engine::Vec3 p = path[i - 1] + flat(path[i] - path[i - 1]).normalized() * d;
        float from = walked + d;
        float depth = depthOf(p);
        bool excused = (startInside && from < 2 * zone && depth >= startDepth - 1) ||
                       (endInside && total - from < 2 * zone && depth >= endDepth - 1);
        if (!excused && depth < zone) penalty += 1000 + 100 * (zone - depth);  // the nearer the round, the worse
      }
      walked += stretch;
    }
    return total + penalty;
  };
  float best = cost(direct);
  if (best < 1000) return direct;
  std::vector<engine::Vec3> chosen = std::move(direct);
  // A way through a point on a ring round each defender's round, the cheapest one.
  for (const Guard& g : all) {
    if (roundDistance(here, g.round) > 200) continue;
    engine::Vec3 centre;
    for (engine::Vec3 p : g.round) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(g.round.size()));
    float spread = 0;
    for (engine::Vec3 p : g.round) spread = std::max(spread, flatDistance(p, centre));
    for (float ring : {spread + zone + 3, spread + zone + 15, spread + zone + 35})
      for (int k = 0; k < 12; ++k) {
        float angle = static_cast<float>(k) * 3.14159265f / 6;
        auto via = nav->nearestPoint(centre + engine::Vec3{std::cos(angle), 0, std::sin(angle)} * ring, 4, body);
        if (!via || inside(*via)) continue;
        std::vector<engine::Vec3> first = nav->findPath(here, *via, body);
        std::vector<engine::Vec3> second = nav->findPath(*via, end, body);
        if (first.empty() || second.empty()) continue;
        first.insert(first.end(), second.begin() + 1, second.end());
        if (flatDistance(end, foot) > 1e-3f) first.push_back(foot);
        if (float c = cost(first); c < best) {
          best = c;
          chosen = std::move(first);
        }
      }
  }
  return chosen;
}

engine::Vec3 Planner::strikeSpot(engine::GameObject& animal, engine::GameObject& target,
                                 const std::vector<engine::Vec3>& badSpots) const {
  auto* nav = world_.system<engine::Navigation>();
  engine::Vec3 there = target.transform().position();
  if (!nav || !nav->hasNavMesh()) return there;
  engine::Vec3 foot = nav->nearestPoint(there, 12).value_or(there);
  std::vector<Guard> all = seen_.guards();
  float zone = seen_.guardZone(animal);
  auto depth = [&](engine::Vec3 p) {
    float most = 0;
    for (const Guard& g : all) most = std::max(most, zone - roundDistance(p, g.round));
    return most;
  };
  auto tried = [&](engine::Vec3 p) {
    for (engine::Vec3 bad : badSpots)
      if (flatDistance(p, bad) < 3) return true;
    return false;
  };
  if (depth(foot) <= 0 && depth(there) <= 0 && !tried(foot)) return foot;
  // The walkable place nearest the target in each of sixteen directions, the one least inside a
  // round and, among those, the nearest to the animal.
  engine::Vec3 here = animal.transform().position();
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k < 16; ++k) {
    float angle = static_cast<float>(k) * 3.14159265f / 8;
    engine::Vec3 way{std::cos(angle), 0, std::sin(angle)};
    for (float out = 1; out <= 14; out += 1) {
      engine::Vec3 probe = there + way * out;
      auto on = nav->nearestPoint(probe, 0.5f);
      if (!on || flatDistance(*on, probe) > 0.3f) continue;
      float score = depth(*on) * 100 + flatDistance(*on, here) * 0.1f + out + (tried(*on) ? 1000.0f : 0.0f);
      if (score < best) best = score, foot = *on;
      break;
    }
  }
  return foot;
}

std::optional<engine::Vec3> Planner::stagingPoint(engine::GameObject& animal, engine::Vec3 spot) const {
  auto* nav = world_.system<engine::Navigation>();
  if (!nav || !nav->hasNavMesh()) return std::nullopt;
  float zone = seen_.guardZone(animal);
  const Guard* deepest = nullptr;
  float least = zone;
  for (const Guard& g : seen_.guards())
    if (float d = roundDistance(spot, g.round); d < least) least = d, deepest = &g;
  if (!deepest) return std::nullopt;
  // The nearest point of that round, and straight out from it through the spot.
  engine::Vec3 nearest = deepest->round.front();
  for (size_t i = 0; i < deepest->round.size(); ++i) {
    engine::Vec3 a = deepest->round[i], b = deepest->round[(i + 1) % deepest->round.size()];
    engine::Vec3 ab = flat(b - a);
    float length2 = dot(ab, ab);
    float t = length2 > 1e-6f ? std::clamp(dot(flat(spot - a), ab) / length2, 0.0f, 1.0f) : 0.0f;
    engine::Vec3 p = a + ab * t;
    if (flatDistance(p, spot) <= least + 1e-3f) nearest = p;
  }
  engine::Vec3 out = flat(spot - nearest).normalized();
  if (out.length() < 0.5f) return std::nullopt;
  for (float share : {1.0f, 0.7f, 0.4f}) {
    engine::Vec3 at = spot + out * ((zone - least + 1.5f) * share);
    auto on = nav->nearestPoint(at, 2);
    if (!on || flatDistance(*on, at) > 1.5f) continue;
    // Only a place with a short way in will do (not one behind a wall).
    std::vector<engine::Vec3> in = nav->findPath(*on, spot);
    float length = 0;
    for (size_t i = 1; i < in.size(); ++i) length += flatDistance(in[i - 1], in[i]);
    if (in.size() >= 2 && length < flatDistance(*on, spot) * 1.3f + 2) return *on;
  }
  return std::nullopt;
}

}  // namespace app::pilot
