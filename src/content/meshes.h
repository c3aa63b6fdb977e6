#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/core/object.h"

// The game's procedural low-poly meshes: the animals, the people and the city's pieces. Every
// mesh is defined in the engine's mesh library under a name below and made on first use.
// Sizes are in metres; models stand on y = 0 and face +z.
namespace content {

/// Defines every mesh in engine::MeshLibrary::global(); calling it again does nothing.
void defineMeshes();
/// The mesh called `name` (defining the meshes first when needed); null for an unknown name.
std::shared_ptr<const engine::Mesh> mesh(std::string_view name);

inline constexpr int kDinosaurCount = 10;
inline constexpr int kGorillaCount = 5;
inline constexpr int kSnakeCount = 5;
inline constexpr int kCarColours = 4;
inline constexpr int kBuildingStyles = 4;

/// Names of the city's single-piece meshes, for tools and tests:
///   city.tree.round, city.tree.pine, city.fence.wood, city.fence.metal, city.pole.street,
///   city.pole.electric, city.barrel, city.gascylinder, city.box, city.busstop, city.umbrella,
///   city.corn, city.gaspipe, city.wall.brick, city.car.N (N < kCarColours), city.car.wreck,
///   city.bus, city.bus.radiation, city.building.{low,mid,tall}.N (N < kBuildingStyles),
///   city.road.straight, city.road.cross, city.ground.grass, city.ground.pavement, city.ramp
std::vector<std::string> cityMeshNames();

/// Display names of the animals, in catalogue order.
std::string_view dinosaurName(int index);
std::string_view gorillaName(int index);
std::string_view snakeName(int index);

/// Builds the model of an animal under `parent`: an object "Model" carrying an AnimalPose, with
/// the parts as child objects (Body, and under it Head with Jaw, Tail, legs, arms or the snake's
/// segments), each with a MeshRenderer. The model stands on the parent's origin facing +z.
/// An index out of range is taken modulo the count.
engine::GameObject& makeDinosaurModel(engine::GameObject& parent, int index);
engine::GameObject& makeGorillaModel(engine::GameObject& parent, int index);
engine::GameObject& makeSnakeModel(engine::GameObject& parent, int index);
/// A pedestrian model (Model with Body, two legs and two arms); `variant` picks clothes and hair.
engine::GameObject& makePedestrianModel(engine::GameObject& parent, bool female, int variant);
/// A defender's figure, as a man's but in the defenders' uniform.
engine::GameObject& makeDefenderModel(engine::GameObject& parent);

}  // namespace content
