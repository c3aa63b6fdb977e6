#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace app {

/// The level a demo plays, as the saved keys name it.
struct DemoLevel {
  keys::Kind kind = keys::Kind::Dino;
  int city = 1;           // the catalogue's city, 1 first
  bool challenge = true;  // false: free play
  int level = 1;          // 1..10 in challenge mode
  int animal = 0;         // the kind's animal, by its place in the selection; the first is owned from the start
};

/// The level the saved keys name: the kind, city and mode flags that read 1 (the dinosaur, the
/// first city and challenge mode where none does; the first flagged city of the catalogue) and the kind's current level (1 when unset).
DemoLevel demoLevelFromKeys(engine::KeyValueStore& store);
/// "dinosaur", "gorilla" or "snake".
const char* demoKindName(keys::Kind kind);
/// Writes the level's keys as the menus would, picks the kind's first animal and loads the city.
void startDemoLevel(engine::World& world, const DemoLevel& level);

/// Plays a level as a player would: it presses the panels' buttons through the canvas hit test
/// and steers with the input facility's stick and attack buttons, towards what the mission
/// counts (the herd, the walkers, the marked buses and buildings), along the navmesh.
class Autopilot {
 public:
  enum class Outcome { Playing, Completed, Failed };

  /// `report` receives a line per mission event (a meal, a bus, a building, the result). With
  /// `idleFrames` the animal stands still that many frames once play has begun.
  Autopilot(engine::World& world, std::function<void(const std::string&)> report, int idleFrames = 0);
  ~Autopilot();

  /// Looks at the scene after a frame and sets the input for the next one.
  Outcome step();
  /// One line on where the animal is and what it heads for, for a report of a level not won.
  std::string describe() const;

  /// A defender as the animal sees it: where it stands, the round it walks and how far it reaches.
  struct Guard {
    engine::Vec3 at;
    std::vector<engine::Vec3> round;  // its waypoints in walking order; it walks back to the first
    int next = 0;                     // index in `round` of the waypoint it walks to
    float speed = 0;                  // metres a second; 0 once it has stopped
    float reach = 0;                  // metres: the radius of its catching volume
  };

 private:
  enum class Need { Nothing, Animal, Person, AnyMeal, Bus, Building };

  bool pressButton(engine::GameObject* control);
  bool handlePanels();
  void reportEvents();
  Need currentNeed() const;
  engine::GameObject* chooseTarget(Need need, engine::GameObject& animal);
  void steer(engine::GameObject& animal, engine::GameObject& target, bool strike);
  /// The defenders, looked up once a frame.
  const std::vector<Guard>& guards() const;
  /// Finds the level's defenders and mission targets once, when the level has loaded: the
  /// scene holds some 20,000 objects, too many to search every frame.
  void indexLevel() const;
  /// Metres from a defender's round inside which the animal's way is not planned.
  float guardZone(engine::GameObject& animal) const;
  /// The corners to `foot`, led round the defenders' rounds where a way round exists.
  std::vector<engine::Vec3> planPath(engine::GameObject& animal, engine::Vec3 foot) const;
  /// Where to stand to strike a mission target: the walkable side least inside the defenders'
  /// rounds, the nearest walkable place to it when no defender is near.
  engine::Vec3 strikeSpot(engine::GameObject& animal, engine::GameObject& target) const;
  /// For a strike spot inside a defender's round, a place straight out from the round beyond its
  /// reach, from which the animal goes in square to the round; none when the spot is clear.
  std::optional<engine::Vec3> stagingPoint(engine::GameObject& animal, engine::Vec3 spot) const;
  /// `want` when no defender can reach the animal's body on that way within the next moments
  /// (a zero `want`: when none can reach it standing still); else the way that keeps it out of
  /// reach and gives up the least of `want`, a zero vector for standing still. `changed` tells.
  engine::Vec3 avoidGuards(engine::GameObject& animal, engine::Vec3 want, bool& changed) const;
  /// Whether a blow struck now, once the animal has turned to face `target`, lands on it: the
  /// head box, turned about the animal's middle, overlaps one of the target's colliders.
  bool blowLands(engine::GameObject& animal, engine::GameObject& target) const;
  /// A standing building within reach of the animal's body, the nearest; null when none.
  engine::GameObject* buildingInTheWay(engine::GameObject& animal) const;
  /// Faces `at` and presses the attack button when it takes a press.
  void strikeAt(engine::GameObject& animal, engine::Vec3 at);
  /// With STOMPTOWN_AUTOPILOT_TRACE set: a line a second on stderr of what the animal does (every
  /// N frames with the variable at N > 1).
  void traceStep(engine::GameObject& animal, Need need) const;
  /// With the trace on: what the whole body touches, along its length, when it is wedged.
  void traceWedge(engine::GameObject& animal) const;
  void setStick(engine::Vec3 direction, bool sprint);
  void release();

  engine::World& world_;
  std::function<void(const std::string&)> report_;
  bool trace_ = false;
  long long traceEvery_ = 60;  // frames between trace lines
  int idleFrames_ = 0;
  Outcome outcome_ = Outcome::Playing;
  int meals_ = 0, buses_ = 0, buildings_ = 0;  // counts already reported
  bool caught_ = false;                        // a defender's catch has been reported
  bool feeding_ = false;                       // out of energy: eating until the bar is well up
  engine::Ref<engine::GameObject> target_;     // what the animal heads for
  std::vector<engine::Vec3> path_;             // corners towards the target
  int pathAge_ = 0;                            // frames since the path was found
  float bestDistance_ = 1e30f;                 // metres: the nearest the animal came to the target
  int stuckFrames_ = 0;                        // frames without coming a metre nearer
  int targetFrames_ = 0;                       // frames on the current target without progress
  int targetHits_ = -1;                        // blows the current target had taken at the last step
  int detourFrames_ = 0;                       // frames left of a sidestep out of a jam
  engine::Vec3 detour_;
  bool jumpHeld_ = false;                      // the jump button is down (for one frame)
  engine::Ref<engine::GameObject> spotFor_;    // the target `spot_` was chosen for
  engine::Vec3 spot_;
  std::vector<engine::Vec3> badSpots_;         // strike spots of `spotFor_` the animal could not strike from
  const engine::GameObject* lastSpotTarget_ = nullptr;  // the target `badSpots_` belong to
  std::optional<engine::Vec3> stage_;          // where the animal goes first, out of the round
  bool committed_ = false;                     // the staging point was reached: in to the spot
  mutable bool indexed_ = false;               // the lists below have been filled
  mutable std::vector<engine::Ref<engine::GameObject>> defenders_, busTargets_, buildingTargets_;
  mutable std::vector<Guard> guards_;          // the defenders as of frame `guardsFrame_`
  mutable long long guardsFrame_ = -1;
  engine::Ref<engine::GameObject> batter_;     // a building in the way, being brought down
  int batterFrames_ = 0;
  int wedges_ = 0;                             // times wedged on the way to the current target
  bool narrowPlan_ = false;                    // wedged on the wide navmesh's way: a walker's way instead
  std::set<const engine::GameObject*> givenUp_;  // targets left for the time being
  int givenUpFrames_ = 0;
};

}  // namespace app
