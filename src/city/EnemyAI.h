#pragma once

#include <string>
#include <vector>

#include "platform/graphics/camera_clearance.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/routine.h"

// A defender patrolling its path: when the player's animal walks into its reach it attacks,
// the world slows, a camera circles it and the level fails; a male pedestrian in its reach is
// taken out as if eaten.
class EnemyAI : public engine::Component {
 public:
  static constexpr const char* kCaughtReason = "Caught by a guard";  // the failure panel's line after a catch
  /// Whether the level has shown its result: a defender neither catches nor warns after it.
  static bool levelOver();

  std::string checkName;                                     // name of the last body in the trigger
  std::vector<engine::Ref<engine::GameObject>> animals;      // display objects, shown for 2 s
  std::vector<engine::Ref<engine::GameObject>> Pedestrians;  // display objects, shown for 2 s
  std::vector<engine::Ref<engine::GameObject>> Dinos;        // display objects, shown for 2 s
  std::vector<engine::Ref<engine::GameObject>> Players;      // display objects, left shown
  engine::Ref<engine::GameObject> camera;                    // shows the catch; hidden until then
  bool rotateCamera = false;                                 // the camera circles the defender

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  /// Hides the display objects but those of Players.
  void animalsDisable();
  /// The failure sequence: slow motion, the idle pose, the circling camera, the failure panel.
  engine::Routine Fail();

 private:
  void catchAnimal(engine::GameObject& animal);
  void playState(const char* state);

  void placeCamera(engine::GameObject& camera);

  bool caught_ = false;  // the animal has been caught; a second entry starts no second sequence
  engine::Vec3 spot_;    // the catch camera's own orbit position, with nothing in the way (world)
  engine::Vec3 shown_;   // where the camera was put last frame
  bool placed_ = false;
  engine::CameraClearance clearance_;  // keeps the catch camera out of buildings
};
