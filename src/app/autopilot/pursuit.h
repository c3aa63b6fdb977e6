#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

// The autopilot's state between frames: what it is after, how it goes there and what its legs
// do, each mode an enum of its own.
namespace app::pilot {

/// What the level's mission still asks for; in the order the trace prints them.
enum class Need { Nothing, Animal, Person, AnyMeal, Bus, Building };

/// Whether the animal works on its mission or, out of energy, eats until the bar is well up.
enum class Errand { Mission, Feeding };

/// Which navmesh the way is planned on: the one the body calls for, or a walker's way once the
/// wide navmesh's way has wedged a thin body again and again.
enum class Way { ByBody, Walker };

/// What the legs do besides following the way.
enum class Move {
  Travel,    // along the way to the target
  Batter,    // bringing down a building the animal is wedged against
  Sidestep,  // stepping aside out of a jam
  Leap,      // jumping over what holds it (a pile of bricks, a fallen fence)
};

/// How the animal comes to its strike spot: straight, or, for a spot on a defender's round, out
/// to a staging point beyond the round's reach first and then in square to the round.
enum class Entry { Direct, ToStage, GoingIn };

/// The target and how the animal has fared on its way there.
struct Pursuit {
  engine::Ref<engine::GameObject> target;  // what the animal heads for
  int frames = 0;                          // frames on the target without progress
  int hits = -1;                           // blows the target had taken at the last step
  float bestDistance = 1e30f;              // metres: the nearest the animal came to the target
  int stuckFrames = 0;                     // frames without coming a metre nearer
  int wedges = 0;                          // times wedged on the way to the target
  Way way = Way::ByBody;
  std::vector<engine::Vec3> path;          // corners towards the target
  int pathAge = 0;                         // frames left before the path is renewed

  /// A new target: patience, progress and the way start again.
  void restart(engine::GameObject* next) {
    target = next;
    frames = 0;
    wedges = 0;
    way = Way::ByBody;
    bestDistance = std::numeric_limits<float>::max();
    path.clear();
  }
};

/// Where the animal strikes a mission target from.
struct Approach {
  engine::Ref<engine::GameObject> target;  // the target `spot` was chosen for
  engine::Vec3 spot;
  std::optional<engine::Vec3> stage;       // where the animal goes first, out of the round
  Entry entry = Entry::Direct;
};

}  // namespace app::pilot
