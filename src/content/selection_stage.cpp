#include "content/selection_stage.h"

#include <algorithm>

#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "content/meshes.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

/// The stand an animal is shown on, and the animal's model on it. Stands `spacing` metres apart
/// meet edge to edge: overlapping floors at one height, or the paving's slabs pressed flat onto
/// its joints, would flicker where their depths fight.
void dressStand(GameObject& stand, GameObject& model, keys::Kind kind, int index, float spacing) {
  constexpr float kTile = 10;       // metres across the pavement mesh
  constexpr float kWidest = 1.4f;   // a stand's width, in tiles, where the spacing allows
  float across = std::min(kWidest, spacing / kTile);
  GameObject& plinth = stand.world().createObject("Plinth", &stand);
  plinth.transform().setLocalScale({across, 1, kWidest});
  plinth.transform().setLocalPosition({0, -0.02f, 0});
  plinth.addComponent<engine::MeshRenderer>(mesh("city.ground.pavement"));
  switch (kind) {
    case keys::Kind::Dino: makeDinosaurModel(model, index); break;
    case keys::Kind::Gorilla: makeGorillaModel(model, index); break;
    case keys::Kind::Snake: makeSnakeModel(model, index); break;
  }
}

}  // namespace

/// A stage at `origin`: a stand per animal of the kind in a row along x, the animal's model on
/// it (named as in the catalogue, for the renderer to dress), the city backdrops behind, and a
/// camera with a viewpoint in front of each stand. Hidden until its screen shows it.
Stage makeStage(engine::World& world, std::string name, keys::Kind kind, Vec3 origin, StageLayout layout) {
  Stage stage;
  stage.root = &world.createObject(std::move(name));
  stage.root->transform().setLocalPosition(origin);
  const auto& animals = animalsOf(kind);
  float width = layout.spacing * static_cast<float>(animals.size() - 1);
  stage.toonCity = &world.createObject("ToonCity", stage.root);
  stage.urbanCity = &world.createObject("UrbanCity", stage.root);
  for (GameObject* backdrop : {stage.toonCity, stage.urbanCity})
    backdrop->transform().setLocalPosition({width / 2, 0, 25});
  stage.urbanCity->setActive(false);

  // Each viewpoint is the kind's, scaled to the animal on the stand, so that a small raptor fills
  // the view as a long-necked giant does.
  float reference = 0;
  for (const AnimalEntry& animal : animals) {
    float x = layout.spacing * static_cast<float>(animal.index);
    GameObject& stand = world.createObject("Stand" + std::to_string(animal.index), stage.root);
    stand.transform().setLocalPosition({x, 0, 0});
    // Facing the camera, turned a little so the animal shows its side.
    GameObject& model = world.createObject(std::string(animal.name), &stand);
    model.transform().setLocalRotation(engine::Quat::euler(0, 200, 0));
    stage.models.emplace_back(&model);
    dressStand(stand, model, kind, animal.model, layout.spacing);

    Vec3 lo, hi;
    float size = modelBounds(model, lo, hi) ? (hi - lo).length() : 1;
    if (reference <= 0) reference = size;  // the free animal's view is the kind's own
    float scale = std::clamp(size / reference, 0.7f, 1.25f);
    Vec3 eye{x, layout.cameraHeight * scale, -layout.cameraDistance * scale};
    Vec3 target{x, layout.lookHeight * scale, 0};
    Vec3 euler = engine::Quat::lookRotation(target - eye).eulerAngles();
    stage.pos.push_back(eye);
    stage.rot.push_back({euler.x, euler.y, euler.z, 0});
  }
  stage.camera = &world.createObject("Camera", stage.root);
  auto& lens = stage.camera->addComponent<engine::Camera>();
  lens.fieldOfView = 60;
  lens.main = true;
  lens.fogDensity = 0.002f;
  GameObject& sun = world.createObject("Sun", stage.root);
  sun.transform().setLocalRotation(engine::Quat::lookRotation(engine::defaultSunDirection()));
  sun.addComponent<engine::Light>();
  stage.camera->transform().setLocalPosition(stage.pos[0]);
  stage.camera->transform().setLocalRotation(engine::Quat::euler(stage.rot[0].x, stage.rot[0].y, stage.rot[0].z));
  stage.root->setActive(false);
  return stage;
}

}  // namespace content
