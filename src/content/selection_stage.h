#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

// The 3D stages of the selection scene: one per animal kind, each a row of stands with the
// animals' models, the two city backdrops, a sun and a camera.
namespace content {

/// What the animal screen's controls take of the reference 1280x720 canvas, in reference pixels:
/// each stand's view keeps its animal inside the rest.
struct ViewClearance {
  float top;     // title and name (and any row under them), from the top edge
  float bottom;  // price pill and buttons, from the bottom edge
  float sides;   // browse arrows, from either side
};

struct StageLayout {
  float spacing;  // metres between stands along x
  float pitch;    // degrees the camera looks down
  ViewClearance clear;
};

/// Where the stage camera stands and how it turns to show the points (in the stand's frame) as
/// large as they fit between the screen's controls, on every landscape screen from 4:3 to a wide
/// phone's, looking down by `pitch` degrees with a vertical field of view of `fieldOfView`.
struct StandView {
  engine::Vec3 eye;
  engine::Quat rotation;
};
StandView frameStand(const std::vector<engine::Vec3>& points, float pitch, ViewClearance clear, float fieldOfView);

struct Stage {
  engine::GameObject* root = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* toonCity = nullptr;
  engine::GameObject* urbanCity = nullptr;
  std::vector<engine::Ref<engine::GameObject>> models;
  std::vector<engine::Vec3> pos;
  std::vector<engine::Quat> rot;  // x, y, z: Euler degrees
};

/// A stage at `origin`: a stand per animal of the kind in a row along x, the animal's model on
/// it (named as in the catalogue, for the renderer to dress), the city backdrops behind, and a
/// camera with a viewpoint in front of each stand. Hidden until its screen shows it.
Stage makeStage(engine::World& world, std::string name, keys::Kind kind, engine::Vec3 origin, StageLayout layout);

}  // namespace content
