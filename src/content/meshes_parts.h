#pragma once

#include <string>

#include "content/meshes.h"
#include "platform/color.h"
#include "platform/mesh.h"
#include "platform/object.h"

// Shared by the mesh files: the palette and the helpers that put a model's parts together.
namespace content::detail {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;

namespace palette {
inline constexpr Color kWhite = Color::hex(0xf4f1e8);
inline constexpr Color kIvory = Color::hex(0xefe3c2);
inline constexpr Color kBlack = Color::hex(0x1d1d22);
inline constexpr Color kEyeWhite = Color::hex(0xfbfbf6);
inline constexpr Color kPupil = Color::hex(0x16161a);
inline constexpr Color kTooth = Color::hex(0xfffaf0);
inline constexpr Color kMouth = Color::hex(0xb8323c);
inline constexpr Color kGlass = Color::hex(0x2c4a6b);
inline constexpr Color kTyre = Color::hex(0x24252a);
inline constexpr Color kHub = Color::hex(0xb9bec6);
inline constexpr Color kAsphalt = Color::hex(0x4a4d55);
inline constexpr Color kLine = Color::hex(0xf2f0e6);
inline constexpr Color kYellowLine = Color::hex(0xf2c230);
inline constexpr Color kKerb = Color::hex(0xb8b6ae);
inline constexpr Color kGrass = Color::hex(0x6fbf4a);
inline constexpr Color kWood = Color::hex(0x9a6a3c);
inline constexpr Color kDarkWood = Color::hex(0x6e4525);
inline constexpr Color kMetal = Color::hex(0x8e98a3);
inline constexpr Color kLamp = Color::hex(0xfff1a8);
}  // namespace palette

void defineCityMeshes(engine::MeshLibrary& library);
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
