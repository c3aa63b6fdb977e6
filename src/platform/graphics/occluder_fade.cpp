#include "platform/graphics/occluder_fade.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/camera_clearance.h"
#include "platform/physics/collider.h"

namespace engine {

namespace {
constexpr float kDefaultHeight = 2;  // metres of an animal that draws nothing
// Heights up the body, as shares of it, that must stay in sight: the feet (a little above the
// ground, so the line does not graze it), the middle and the head.
constexpr float kSightShares[] = {0.15f, 0.5f, 0.9f};
constexpr int kLookupFrames = 30;  // frames between walks of the scene for candidates

/// Whether an object's colliders make it a building that may fade.
bool fadesAsABuilding(const engine::GameObject& object) {
  if (object.tag == "Ground") return false;
  for (const auto& c : object.components()) {
    const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
    if (collider && !collider->isTrigger() && buildingSized(*collider)) return true;
  }
  return false;
}

void addRenderers(engine::GameObject& object, std::vector<engine::MeshRenderer*>& out) {
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) out.push_back(r);
  for (engine::GameObject* child : object.children()) addRenderers(*child, out);
}

void findCandidates(engine::GameObject& object, const engine::GameObject* animal,
                    std::vector<std::vector<engine::MeshRenderer*>>& out) {
  if (&object == animal || object.isDestroyed()) return;
  if (fadesAsABuilding(object)) {
    std::vector<engine::MeshRenderer*> parts;
    addRenderers(object, parts);
    if (!parts.empty()) out.push_back(std::move(parts));
    return;
  }
  for (engine::GameObject* child : object.children()) findCandidates(*child, animal, out);
}

/// Whether the segment from `a` to `b` meets the box from `lo` to `hi` (slab test).
bool segmentMeetsBox(engine::Vec3 a, engine::Vec3 b, engine::Vec3 lo, engine::Vec3 hi) {
  float enter = 0, leave = 1;
  const float from[3] = {a.x, a.y, a.z}, way[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(way[i]) < 1e-9f) {
      if (from[i] < low[i] || from[i] > high[i]) return false;
      continue;
    }
    float t0 = (low[i] - from[i]) / way[i], t1 = (high[i] - from[i]) / way[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

/// Eased in and out, so that a fade starts and ends softly.
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

std::vector<engine::Vec3> sightPoints(engine::GameObject& animal) {
  AnimalBody body(&animal);
  engine::Vec3 low = animal.transform().position();
  engine::Vec3 high = low + engine::Vec3::up() * kDefaultHeight;
  if (!body.empty()) {
    low = body.low();
    high = body.high();
  }
  engine::Vec3 middle = (low + high) * 0.5f;
  std::vector<engine::Vec3> points;
  for (float share : kSightShares) points.push_back({middle.x, low.y + (high.y - low.y) * share, middle.z});
  // A long animal (a snake) leads with its pivot, far from the middle of its body.
  engine::Vec3 pivot = animal.transform().position();
  points.push_back({pivot.x, low.y + (high.y - low.y) * 0.5f, pivot.z});
  return points;
}

std::vector<std::vector<engine::MeshRenderer*>> fadeCandidates(engine::World& world, const engine::GameObject* animal) {
  std::vector<std::vector<engine::MeshRenderer*>> out;
  for (engine::GameObject* root : world.roots()) findCandidates(*root, animal, out);
  return out;
}

bool hidesAny(engine::MeshRenderer& renderer, engine::Vec3 eye, const std::vector<engine::Vec3>& points) {
  if (!renderer.enabled() || !renderer.gameObject().activeInHierarchy()) return false;
  const engine::Mesh* mesh = renderer.resolve();
  if (!mesh || mesh->positions.empty()) return false;
  // In the mesh's own frame its box is exact however the building is turned or scaled.
  engine::Mat4 toLocal = renderer.gameObject().transform().localToWorld().inverse();
  engine::Vec3 from = toLocal.transformPoint(eye);
  for (engine::Vec3 p : points)
    if (segmentMeetsBox(from, toLocal.transformPoint(p), mesh->boundsMin, mesh->boundsMax)) return true;
  return false;
}

std::vector<engine::MeshRenderer*> occludingRenderers(engine::World& world, engine::Vec3 eye,
                                                      const std::vector<engine::Vec3>& points,
                                                      const engine::GameObject* animal) {
  std::vector<engine::MeshRenderer*> out;
  for (const auto& building : fadeCandidates(world, animal))
    if (std::any_of(building.begin(), building.end(), [&](engine::MeshRenderer* r) { return hidesAny(*r, eye, points); }))
      out.insert(out.end(), building.begin(), building.end());
  return out;
}

void OccluderFade::update(engine::World& world, engine::Vec3 eye, engine::GameObject& animal, float dt) {
  if (sinceLookup_ <= 0) {
    candidates_.clear();
    for (const auto& building : fadeCandidates(world, &animal))
      candidates_.emplace_back(building.begin(), building.end());
    sinceLookup_ = kLookupFrames;
  }
  --sinceLookup_;
  std::vector<engine::Vec3> points = sightPoints(animal);
  std::vector<engine::MeshRenderer*> hiding;
  for (const auto& building : candidates_) {
    bool hides = std::any_of(building.begin(), building.end(), [&](const engine::Ref<engine::MeshRenderer>& r) {
      return r && hidesAny(*r, eye, points);
    });
    if (!hides) continue;
    for (const auto& r : building)
      if (r) hiding.push_back(r.get());
  }
  for (engine::MeshRenderer* r : hiding)
    if (std::none_of(entries_.begin(), entries_.end(), [r](const Entry& e) { return e.renderer == r; }))
      entries_.push_back({r, 0});
  float step = std::max(dt, 0.0f) / kOccluderFadeTime;
  for (Entry& e : entries_) {
    engine::MeshRenderer* r = e.renderer.get();
    if (!r) continue;
    bool hides = std::find(hiding.begin(), hiding.end(), r) != hiding.end();
    e.amount = std::clamp(e.amount + (hides ? step : -step), 0.0f, 1.0f);
    r->fade = smooth(e.amount);
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.renderer || e.amount <= 0; });
}

void OccluderFade::clear() {
  for (Entry& e : entries_)
    if (engine::MeshRenderer* r = e.renderer.get()) r->fade = 0;
  entries_.clear();
  candidates_.clear();
  sinceLookup_ = 0;
}

}  // namespace engine
