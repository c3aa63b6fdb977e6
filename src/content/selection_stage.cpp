#include "content/selection_stage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "content/meshes.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kFieldOfView = 60;  // the stage camera's, vertical degrees
// Landscape screen shapes each view fits, width over height: 4:3 up to a wide phone's.
constexpr float kScreenShapes[] = {4.0f / 3, 16.0f / 10, 16.0f / 9, 2.2f};
constexpr float kClearMargin = 12;  // reference pixels kept between the animal and the controls
constexpr float kNearestEye = 1.5f;  // metres the eye keeps in front of the animal's nearest point
constexpr float kFloorPastEye = 4;   // metres the floor reaches behind the camera

/// The floor of a stand `spacing` metres wide, from behind the animal forward to `front` (where
/// the camera stands), in square slabs as wide as the stand. Stands meet edge to edge:
/// overlapping floors at one height, or the paving's slabs pressed flat onto its joints, would
/// flicker where their depths fight.
void layFloor(GameObject& stand, float spacing, float front) {
  constexpr float kTile = 10;  // metres across the pavement mesh
  const float across = spacing / kTile;
  int slab = 0;
  for (float z = 0; z + spacing / 2 > front; z -= spacing, ++slab) {
    GameObject& floor = stand.world().createObject(slab == 0 ? "Plinth" : "Plinth" + std::to_string(slab), &stand);
    floor.transform().setLocalScale({across, 1, across});
    floor.transform().setLocalPosition({0, -0.02f, z});
    floor.addComponent<engine::MeshRenderer>(mesh("city.ground.pavement"));
  }
}

void makeModel(GameObject& model, keys::Kind kind, int index) {
  switch (kind) {
    case keys::Kind::Dino: makeDinosaurModel(model, index); break;
    case keys::Kind::Gorilla: makeGorillaModel(model, index); break;
    case keys::Kind::Snake: makeSnakeModel(model, index); break;
  }
}

/// The corners of the boxes of every mesh under `model`, in the frame of `stand`.
std::vector<Vec3> meshCorners(GameObject& model, GameObject& stand) {
  const engine::Mat4 toStand = stand.transform().localToWorld().inverse();
  std::vector<Vec3> corners;
  std::vector<GameObject*> parts{&model};
  while (!parts.empty()) {
    GameObject* part = parts.back();
    parts.pop_back();
    for (GameObject* child : part->children()) parts.push_back(child);
    auto* renderer = part->getComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = renderer ? renderer->resolve() : nullptr;
    if (!mesh) continue;
    const engine::Mat4 toFrame = toStand * part->transform().localToWorld();
    for (int c = 0; c < 8; ++c)
      corners.push_back(toFrame.transformPoint({c & 1 ? mesh->boundsMax.x : mesh->boundsMin.x,
                                                c & 2 ? mesh->boundsMax.y : mesh->boundsMin.y,
                                                c & 4 ? mesh->boundsMax.z : mesh->boundsMin.z}));
  }
  return corners;
}

}  // namespace

StandView frameStand(const std::vector<Vec3>& points, float pitch, ViewClearance clear, float fieldOfView) {
  const float down = pitch * engine::kDegToRad;
  const engine::Quat turn = engine::Quat::lookRotation({0, -std::sin(down), std::cos(down)});
  const Vec3 right = turn * Vec3::right(), up = turn * Vec3::up(), forward = turn * Vec3::forward();

  // The free area as slopes of the view, the tightest over the screen shapes: a point at depth d
  // in front of the camera shows inside it while its height over the view's axis lies within
  // [bottom * d, top * d] and its offset to the side within side * d.
  const float t = std::tan(fieldOfView * 0.5f * engine::kDegToRad);
  const float h = engine::Canvas::kReferenceHeight;
  const engine::Canvas canvas;  // scales as the screens' canvases do
  float top = 1e9f, bottom = -1e9f, side = 1e9f;
  for (float aspect : kScreenShapes) {
    float perPixel = 2 * canvas.scaleFactor(aspect * h, h) / h;  // of the view's height, per reference pixel
    top = std::min(top, t * (1 - (clear.top + kClearMargin) * perPixel));
    bottom = std::max(bottom, t * ((clear.bottom + kClearMargin) * perPixel - 1));
    side = std::min(side, t * (aspect - (clear.sides + kClearMargin) * perPixel));
  }

  // The points in the camera's axes; the eye is sought in the same axes.
  std::vector<Vec3> corners;
  float nearest = 1e9f;
  for (Vec3 p : points) {
    corners.push_back({engine::dot(p, right), engine::dot(p, up), engine::dot(p, forward)});
    nearest = std::min(nearest, corners.back().z);
  }
  if (corners.empty()) nearest = 0;
  // For the eye at depth z along the view, the heights and offsets at which every corner shows.
  struct Room {
    float yMin, yMax, xMin, xMax;
    bool fits() const { return yMin <= yMax && xMin <= xMax; }
  };
  auto roomAt = [&](float z) {
    Room r{-1e9f, 1e9f, -1e9f, 1e9f};
    for (Vec3 c : corners) {
      float d = c.z - z;
      r.yMin = std::max(r.yMin, c.y - top * d);
      r.yMax = std::min(r.yMax, c.y - bottom * d);
      r.xMin = std::max(r.xMin, c.x - side * d);
      r.xMax = std::min(r.xMax, c.x + side * d);
    }
    return r;
  };
  // The room only grows as the eye steps back: the nearest depth that fits, by halving.
  float fits = nearest - 200, close = nearest - kNearestEye;
  if (roomAt(close).fits()) fits = close;
  for (int step = 0; step < 40 && close - fits > 1e-3f; ++step) {
    float mid = (fits + close) / 2;
    (roomAt(mid).fits() ? fits : close) = mid;
  }
  Room r = roomAt(fits);
  Vec3 eye = right * ((r.xMin + r.xMax) / 2) + up * ((r.yMin + r.yMax) / 2) + forward * fits;
  return {eye, turn};
}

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

  for (const AnimalEntry& animal : animals) {
    float x = layout.spacing * static_cast<float>(animal.index);
    GameObject& stand = world.createObject("Stand" + std::to_string(animal.index), stage.root);
    stand.transform().setLocalPosition({x, 0, 0});
    // Facing the camera, turned a little so the animal shows its side.
    GameObject& model = world.createObject(std::string(animal.name), &stand);
    model.transform().setLocalRotation(engine::Quat::euler(0, 200, 0));
    stage.models.emplace_back(&model);
    makeModel(model, kind, animal.model);

    // Each viewpoint frames its own animal, so that a small raptor fills the view as a
    // long-necked giant does and neither reaches the screen's controls.
    StandView view = frameStand(meshCorners(model, stand), layout.pitch, layout.clear, kFieldOfView);
    layFloor(stand, layout.spacing, view.eye.z - kFloorPastEye);
    Vec3 euler = view.rotation.eulerAngles();
    stage.pos.push_back(view.eye + Vec3{x, 0, 0});
    stage.rot.push_back({euler.x, euler.y, euler.z, 0});
  }
  stage.camera = &world.createObject("Camera", stage.root);
  auto& lens = stage.camera->addComponent<engine::Camera>();
  lens.fieldOfView = kFieldOfView;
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
