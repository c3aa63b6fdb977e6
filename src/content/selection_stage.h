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

struct StageLayout {
  float spacing;         // metres between stands along x
  float cameraHeight;    // metres
  float cameraDistance;  // metres in front of the stand
  float lookHeight;      // metres above the stand the camera aims at
};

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
