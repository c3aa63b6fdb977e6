#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

// What the autopilot sees of the level: the animal's body, the defenders and the mission targets,
// and the plane geometry it reasons with.
namespace app::pilot {

/// The input source the autopilot writes as.
inline constexpr std::string_view kSource = "autopilot";
/// Metres of clearance from which the animal plans on the wide navmesh.
inline constexpr float kWideNavBody = 2.0f;
/// Metres of length from which it plans on the wide navmesh (and foresees its turns further).
inline constexpr float kLongBody = 8.0f;

inline engine::Vec3 flat(engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}; }
float flatDistance(engine::Vec3 a, engine::Vec3 b);
/// Metres across the ground from `p` to the stretch from `a` to `b`.
float segmentDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b);
/// Metres from `p` to the nearest stretch of a round (which closes on its first waypoint).
float roundDistance(engine::Vec3 p, const std::vector<engine::Vec3>& round);

/// Whether `hit` is `control` or lies below it.
bool isWithin(const engine::GameObject* hit, const engine::GameObject* control);
/// A descendant (or the object itself) by name.
engine::GameObject* findNamed(engine::GameObject& root, std::string_view name);
/// The object at `path` is there and shown.
bool shown(engine::World& world, std::string_view path);

/// The attack energy left, 0 to 1: the fill of the HUD's bar (full when the level has none).
float energyLeft();
/// The kind whose mode flag reads 1; the dinosaur where none does.
keys::Kind kindFromKeys(engine::KeyValueStore& store);

/// Metres the animal's body reaches out from its middle: the radius of its capsule at its scale.
/// The navmesh keeps walkers half a metre off the walls; a gorilla is much wider.
float clearance(const engine::GameObject& animal);

/// The animal's body across the ground: a capsule lying along its heading, its axis running
/// from `back` to `front` metres ahead of the animal's position (a snake trails far behind it).
struct Body {
  float back = 0, front = 0;
  float radius = 0.5f;
};
Body bodyOf(const engine::GameObject& animal);
/// Metres between the body, at `at` heading `heading`, and the reach of a defender at `guard`.
float bodyGap(const Body& body, engine::Vec3 at, engine::Vec3 heading, engine::Vec3 guard, float reach);

/// A defender as the animal sees it: where it stands, the round it walks and how far it reaches.
struct Guard {
  engine::Vec3 at;
  std::vector<engine::Vec3> round;  // its waypoints in walking order; it walks back to the first
  int next = 0;                     // index in `round` of the waypoint it walks to
  float speed = 0;                  // metres a second; 0 once it has stopped
  float reach = 0;                  // metres: the radius of its catching volume
};
/// Where a defender will be `seconds` from now, walking its round as the path mover does.
engine::Vec3 guardAfter(const Guard& g, float seconds);

/// The level's defenders and mission targets, found once when the level has loaded (the scene
/// holds some 20,000 objects, too many to search every frame), and the defenders' state read
/// once a frame.
class Perception {
 public:
  explicit Perception(engine::World& world) : world_(world) {}

  const std::vector<engine::Ref<engine::GameObject>>& defenders() const;
  const std::vector<engine::Ref<engine::GameObject>>& busTargets() const;
  const std::vector<engine::Ref<engine::GameObject>>& buildingTargets() const;
  /// The defenders still on guard, as of this frame.
  const std::vector<Guard>& guards() const;
  /// Metres from a defender's round inside which the animal's way is not planned.
  float guardZone(const engine::GameObject& animal) const;
  /// Whether a blow struck now, once the animal has turned to face `target`, lands on it: the
  /// head box, turned about the animal's middle, overlaps one of the target's colliders.
  bool blowLands(engine::GameObject& animal, engine::GameObject& target) const;
  /// A standing building within reach of the animal's body, the nearest; null when none.
  engine::GameObject* buildingInTheWay(engine::GameObject& animal) const;

 private:
  void index() const;

  engine::World& world_;
  mutable bool indexed_ = false;  // the lists below have been filled
  mutable std::vector<engine::Ref<engine::GameObject>> defenders_, busTargets_, buildingTargets_;
  mutable std::vector<Guard> guards_;  // the defenders as of frame `guardsFrame_`
  mutable long long guardsFrame_ = -1;
};

}  // namespace app::pilot
