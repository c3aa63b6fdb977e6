/*
 * Fills the global mesh library once, looks meshes up in it, and supplies the shared helpers that
 * build shapes and hang them on game objects. A lookup runs the four definers first, so a caller
 * needs no set-up step. The helper that creates a part goes through the same lookup; the limb, eye
 * and tooth helpers only append geometry to the builder they are given.
 */
#include "content/meshes.h"

#include <mutex>

#include "content/meshes_parts.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/core/world.h"

namespace content {

void defineMeshes() {
  static std::once_flag once;
  // Threads that arrive together wait here until the first has finished, so a lookup cannot see a
  // half-filled library. The definers must not call mesh() themselves, as that would re-enter this
  // flag.
  std::call_once(once, [] {
    engine::MeshLibrary& library = engine::MeshLibrary::global();
    detail::defineCityMeshes(library);
    detail::defineDinosaurMeshes(library);
    detail::defineApeAndSnakeMeshes(library);
    detail::definePeopleMeshes(library);
  });
}

std::shared_ptr<const engine::Mesh> mesh(std::string_view name) {
  defineMeshes();
  return engine::MeshLibrary::global().get(name);
}

std::vector<std::string> cityMeshNames() {
  std::vector<std::string> names = {"city.tree.round", "city.tree.pine",   "city.fence.wood",    "city.fence.metal",
                                    "city.pole.street", "city.pole.electric", "city.barrel",     "city.gascylinder",
                                    "city.box",        "city.busstop",     "city.umbrella",      "city.corn",
                                    "city.gaspipe",    "city.wall.brick",  "city.car.wreck",     "city.bus",
                                    "city.bus.radiation", "city.road.straight", "city.road.cross", "city.ground.grass",
                                    "city.ground.pavement", "city.ramp", "city.square.raised", "city.steps"};
  for (int i = 0; i < kCarColours; ++i) names.push_back("city.car." + std::to_string(i));
  for (const char* height : {"low", "mid", "tall"})
    for (int i = 0; i < kBuildingStyles; ++i) names.push_back(std::string("city.building.") + height + "." + std::to_string(i));
  return names;
}

namespace detail {

engine::GameObject& part(engine::GameObject& parent, const std::string& name, Vec3 position,
                         const std::string& meshName) {
  engine::GameObject& o = parent.world().createObject(name, &parent);
  o.transform().setLocalPosition(position);
  // An empty name makes a bare pivot with no renderer.
  if (!meshName.empty()) {
    auto& r = o.addComponent<engine::MeshRenderer>(content::mesh(meshName));
    r.meshName = meshName;
  }
  return o;
}

void limb(MeshBuilder& b, Vec3 from, Vec3 dir, float length, float width, float thick, float tip, Color color) {
  placed(b, from, Quat::fromToRotation(Vec3::up(), dir), [&] {
    // The box is centred half its length up, so it starts at `from`; `dir` only sets the rotation.
    b.taperedBox({0, length * 0.5f, 0}, {width, length, thick}, tip, tip, color);
  });
}

void eyes(MeshBuilder& b, Vec3 c, float spread, float size) {
  for (float side : {-1.0f, 1.0f}) {
    Vec3 e = c + Vec3{side * spread * 0.5f, 0, 0};
    b.box(e, {size * 0.5f, size, size}, palette::kEyeWhite);
    // The pupil pokes out of the white: its front is at 0.525 of size against 0.5, its outer side
    // at 0.3 against 0.25.
    b.box(e + Vec3{side * size * 0.2f, 0, size * 0.25f}, {size * 0.2f, size * 0.55f, size * 0.55f}, palette::kPupil);
  }
}

void teeth(MeshBuilder& b, float halfWidth, float y, float z0, float z1, int count, float size, bool down) {
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < count; ++i) {
      // A count of 1 would divide by zero. Three teeth from 0 to 1 land at 0, 0.5 and 1.
      float z = count == 1 ? z0 : z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(count - 1);
      Vec3 base{side * (halfWidth - size * 0.5f), y, z};
      // A small pyramid pointing up or down.
      placed(b, base, down ? Quat::angleAxis(180, Vec3::forward()) : Quat::identity(),
             [&] { b.cone({}, size * 0.5f, size * 1.4f, 4, palette::kTooth); });
    }
}

}  // namespace detail

}  // namespace content
