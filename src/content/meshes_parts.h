#pragma once

#include <string>

#include "content/meshes.h"
#include "platform/graphics/color_math.h"
#include "platform/graphics/mesh.h"
#include "platform/core/object.h"

// Shared by the mesh files: the palette and the helpers that put a model's parts together.
namespace content::detail {

using engine::Color;
using engine::mix;
using engine::rgb;
using engine::shade;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;

namespace palette {
inline constexpr Color kWhite = rgb(0xf4f1e8);
inline constexpr Color kIvory = rgb(0xefe3c2);
inline constexpr Color kBlack = rgb(0x1d1d22);
inline constexpr Color kEyeWhite = rgb(0xfbfbf6);
inline constexpr Color kPupil = rgb(0x16161a);
inline constexpr Color kTooth = rgb(0xfffaf0);
inline constexpr Color kMouth = rgb(0xb8323c);
inline constexpr Color kGlass = rgb(0x2c4a6b);
inline constexpr Color kTyre = rgb(0x24252a);
inline constexpr Color kHub = rgb(0xb9bec6);
inline constexpr Color kAsphalt = rgb(0x4a4d55);
inline constexpr Color kLine = rgb(0xf2f0e6);
inline constexpr Color kYellowLine = rgb(0xf2c230);
inline constexpr Color kKerb = rgb(0xb8b6ae);
inline constexpr Color kGrass = rgb(0x6fbf4a);
inline constexpr Color kWood = rgb(0x9a6a3c);
inline constexpr Color kDarkWood = rgb(0x6e4525);
inline constexpr Color kMetal = rgb(0x8e98a3);
inline constexpr Color kLamp = rgb(0xfff1a8);
}  // namespace palette

/// The city's props, and through defineStreetMeshes its vehicles, buildings and ground tiles.
void defineCityMeshes(engine::MeshLibrary& library);
void defineStreetMeshes(engine::MeshLibrary& library);
void defineDinosaurMeshes(engine::MeshLibrary& library);
void defineApeAndSnakeMeshes(engine::MeshLibrary& library);
void definePeopleMeshes(engine::MeshLibrary& library);

/// A child object `name` of `parent` at local `position` drawing the library mesh `meshName`
/// (no renderer when the name is empty).
engine::GameObject& part(engine::GameObject& parent, const std::string& name, Vec3 position,
                         const std::string& meshName);

/// A block tapering from `from` along the direction `dir` for `length`: `width` across (x where
/// the direction allows), `thick` through, its far end scaled by `tip`.
void limb(MeshBuilder& b, Vec3 from, Vec3 dir, float length, float width, float thick, float tip, Color color);
/// Runs `add` with the builder's placement moved by a further local transform.
template <class F>
void placed(MeshBuilder& b, Vec3 position, Quat rotation, F add) {
  engine::Mat4 saved = b.placement();
  b.at(saved * engine::Mat4::trs(position, rotation, Vec3::one()));
  add();
  b.at(saved);
}

/// Two eyes (white with a pupil) on the sides of a head, centred at `center` (the point between
/// them), `spread` apart, looking along +z.
void eyes(MeshBuilder& b, Vec3 center, float spread, float size);
/// A row of teeth along x at height `y` (pointing down when `down`), from z0 to z1 on both sides.
void teeth(MeshBuilder& b, float halfWidth, float y, float z0, float z1, int count, float size, bool down);

}  // namespace content::detail
