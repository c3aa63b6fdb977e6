/*
 * Models the city's vehicles, buildings, roads, ground and raised areas out of coloured
 * primitives, and registers a builder for each under a fixed name. Shapes stand on y = 0 around
 * the origin, and ground tiles share one size so that they join edge to edge. Flat details are
 * lifted slightly above the surface they lie on, because coinciding faces would flicker. Where a
 * part needs turning, the builder's placement is changed and must be put back to identity before
 * the next part.
 */
#include <cmath>
#include <string>

#include "content/meshes_parts.h"

// The city's vehicles, buildings and ground tiles.
namespace content::detail {

using engine::Mat4;
using namespace palette;

namespace {

constexpr float kTile = 10;  // ground and road tiles are kTile by kTile metres

// Adds a left and right wheel at each z in `axles`. It leaves the placement at identity, so call
// it with no placement of your own in force.
void wheels(MeshBuilder& b, float halfTrack, float radius, float width, std::initializer_list<float> axles) {
  for (float z : axles)
    for (float side : {-1.0f, 1.0f}) {
      // The centre is one radius up, so the tyre just touches the ground. The quarter turn lays
      // the cylinder, upright by default, across the vehicle.
      b.at({side * halfTrack, radius, z}, Quat::angleAxis(90, Vec3::forward()));
      b.cylinder({}, radius, width, 10, kTyre);
      // The hub is 0.04 longer than the tyre and shifted by half of that, so it is flush at one
      // end and sticks out at the other.
      b.cylinder({0, side * -0.02f, 0}, radius * 0.5f, width + 0.04f, 8, kHub);
      // Without this reset, whatever the caller adds next would be placed in the last wheel's
      // turned frame.
      b.at(Mat4::identity());
    }
}

Mesh car(int colour, bool wrecked) {
  static constexpr Color kPaint[kCarColours] = {rgb(0xe53935), rgb(0x1e88e5), rgb(0xfdd835),
                                                rgb(0x43a047)};
  MeshBuilder b(wrecked ? "city.car.wreck" : "city.car." + std::to_string(colour));
  // The remainder wraps large colour numbers, but a negative one would index before the table. A
  // wreck ignores the number for both paint and name.
  Color paint = wrecked ? rgb(0x3d3532) : kPaint[colour % kCarColours];
  Color glass = wrecked ? rgb(0x1c1c1c) : kGlass;
  float cabinHeight = wrecked ? 0.4f : 0.62f;
  b.box({0, 0.68f, 0}, {1.8f, 0.62f, 4.2f}, paint);
  // The body's top is 0.68 + 0.31 = 0.99, where the cabin starts. Cabin and roof heights both
  // derive from cabinHeight, so the lower cabin of a wreck brings its roof down with it.
  b.taperedBox({0, 0.99f + cabinHeight * 0.5f, -0.2f}, {1.62f, cabinHeight, 2.3f}, 0.9f, 0.7f, glass);
  b.box({0, 0.99f + cabinHeight + 0.03f, -0.25f}, {1.44f, 0.07f, 1.55f}, shade(paint, 0.95f));
  b.box({0, 0.48f, 2.12f}, {1.7f, 0.22f, 0.12f}, rgb(0x3a3d42));
  b.box({0, 0.48f, -2.12f}, {1.7f, 0.22f, 0.12f}, rgb(0x3a3d42));
  Color head = wrecked ? rgb(0x554a40) : kLamp;
  Color tail = wrecked ? rgb(0x4a2a22) : rgb(0xe02020);
  for (float x : {-0.62f, 0.62f}) {
    b.box({x, 0.78f, 2.1f}, {0.36f, 0.16f, 0.06f}, head);
    b.box({x, 0.78f, -2.1f}, {0.32f, 0.14f, 0.06f}, tail);
  }
  wheels(b, 0.82f, 0.36f, 0.3f, {1.35f, -1.35f});
  if (wrecked) {
    // Scorch marks and embers.
    b.box({0.3f, 1.0f, 1.2f}, {0.8f, 0.04f, 0.9f}, rgb(0x1e1a18));
    b.box({-0.5f, 1.02f, -1.4f}, {0.5f, 0.05f, 0.6f}, rgb(0x6b4a3a));
    b.box({0.2f, 1.06f, 1.4f}, {0.18f, 0.06f, 0.18f}, rgb(0xff7a1a));
    b.box({-0.4f, 1.4f, -0.4f}, {0.14f, 0.05f, 0.14f}, rgb(0xffa030));
  }
  return b.build();
}

Mesh bus(bool radiation) {
  MeshBuilder b(radiation ? "city.bus.radiation" : "city.bus");
  Color body = radiation ? rgb(0x9aa07a) : rgb(0x2fa35a);
  Color roof = radiation ? rgb(0x7b8060) : rgb(0xf3f3ee);
  b.box({0, 1.15f, 0}, {2.5f, 1.5f, 11.0f}, body);
  b.box({0, 2.35f, 0}, {2.52f, 0.95f, 10.6f}, kGlass);
  // Six pillars from z = -4.5 to 4.5. They are 2.56 wide against the glass's 2.52, so each stands
  // 0.02 out on both sides and splits the glass band into windows.
  for (int i = 0; i < 6; ++i) b.box({0, 2.35f, -4.5f + 1.8f * static_cast<float>(i)}, {2.56f, 0.95f, 0.14f}, body);
  b.box({0, 2.95f, 0}, {2.5f, 0.28f, 11.0f}, roof);
  b.box({0, 1.9f, 5.51f}, {2.2f, 1.3f, 0.04f}, kGlass);
  b.box({0, 2.75f, 5.51f}, {1.6f, 0.3f, 0.05f}, rgb(0x202020));  // destination sign
  // The lettering reaches z = 5.55 and the sign behind it 5.535; level with the sign it would not
  // show.
  b.box({0, 2.75f, 5.54f}, {1.3f, 0.16f, 0.02f}, rgb(0xffb320));
  for (float x : {-0.95f, 0.95f}) {
    b.box({x, 0.75f, 5.52f}, {0.35f, 0.2f, 0.05f}, kLamp);
    b.box({x, 0.75f, -5.52f}, {0.3f, 0.2f, 0.05f}, rgb(0xe02020));
  }
  b.box({1.26f, 1.4f, 3.8f}, {0.04f, 2.0f, 1.1f}, kGlass);  // door
  wheels(b, 1.12f, 0.52f, 0.36f, {3.7f, -3.6f});
  if (radiation) {
    // Hazard stripes along the sides and a radiation sign on the roof.
    for (int i = 0; i < 10; ++i)
      for (float side : {-1.0f, 1.0f})
        b.box({side * 1.26f, 0.7f, -4.9f + 1.1f * static_cast<float>(i)}, {0.03f, 0.35f, 0.55f},
              i % 2 ? rgb(0x202020) : rgb(0xf4d020));
    // Spans y = 3.09 to 3.31, so it rests on the roof's top at 2.95 + 0.14 = 3.09. The blades lie
    // 0.01 above it.
    b.cylinder({0, 3.2f, 0}, 1.0f, 0.22f, 12, rgb(0xf4d020));
    for (int k = 0; k < 3; ++k) {
      // Three blades a third of a turn apart. Each covers half a radian either side of its middle,
      // about 57 degrees, between radius 0.25 and 0.85, which leaves yellow gaps slightly wider
      // than the blades.
      float a = 2 * engine::kPi * static_cast<float>(k) / 3;
      float a0 = a - 0.5f, a1 = a + 0.5f;
      Vec3 c{0, 3.32f, 0};
      b.polygon({c + Vec3{std::sin(a0) * 0.25f, 0, std::cos(a0) * 0.25f}, c + Vec3{std::sin(a0) * 0.85f, 0, std::cos(a0) * 0.85f},
                 c + Vec3{std::sin(a1) * 0.85f, 0, std::cos(a1) * 0.85f}, c + Vec3{std::sin(a1) * 0.25f, 0, std::cos(a1) * 0.25f}},
                Vec3::up(), rgb(0x1a1a1a));
    }
    b.cylinder({0, 3.33f, 0}, 0.15f, 0.02f, 8, rgb(0x1a1a1a));
    b.box({0, 3.55f, -3.5f}, {0.4f, 0.5f, 0.4f}, rgb(0x7dff5a));  // glowing canister
  }
  return b.build();
}

struct BuildingStyle {
  // The roof colour is also used for the door, and the trim for the plinth, floor bands and
  // parapet.
  Color wall, trim, window, roof;
};
constexpr BuildingStyle kStyles[kBuildingStyles] = {
    {rgb(0xf1d7a6), rgb(0xc9a46a), rgb(0x4f7fa8), rgb(0x9a6d4a)},
    {rgb(0xd9825b), rgb(0xf3e3cf), rgb(0x3d6d92), rgb(0x6f4a3a)},
    {rgb(0x9cc3d9), rgb(0xf5f5f0), rgb(0x2d5a80), rgb(0x5d6e7c)},
    {rgb(0xa8d5ba), rgb(0x5e8f76), rgb(0x355f7a), rgb(0x4e6b5e)},
};

// A block of `floors` storeys on a width by depth footprint centred on the origin.
Mesh building(const char* height, int floors, int style) {
  // The style wraps here but the mesh name keeps the number as given, so pass 0 to kBuildingStyles
  // - 1 to keep names and looks matched.
  const BuildingStyle& s = kStyles[style % kBuildingStyles];
  MeshBuilder b(std::string("city.building.") + height + "." + std::to_string(style));
  constexpr float kFloor = 3.2f;
  // Above six floors the front widens to 12 while the depth stays 10, so wall lengths below come
  // from these variables.
  float width = floors > 6 ? 12.0f : 10.0f, depth = 10.0f;
  float h = kFloor * static_cast<float>(floors);
  b.box({0, h * 0.5f, 0}, {width, h, depth}, s.wall);
  b.box({0, 0.4f, 0}, {width + 0.2f, 0.8f, depth + 0.2f}, shade(s.trim, 0.85f));  // plinth
  // Windows: flat panes just off each wall, a band of trim under every floor.
  struct Face {
    // `normal` points out of the wall and `along` runs level across it; `span` is the wall's
    // length and `offset` its distance from the centre.
    Vec3 normal, along;
    float span, offset;
  };
  // In each row `along` crossed with up gives `normal`, so one corner order winds the panes of all
  // four walls the same way. Keep this when editing a row.
  const Face faces[4] = {{{0, 0, 1}, {1, 0, 0}, width, depth * 0.5f},
                         {{0, 0, -1}, {-1, 0, 0}, width, depth * 0.5f},
                         {{1, 0, 0}, {0, 0, -1}, depth, width * 0.5f},
                         {{-1, 0, 0}, {0, 0, 1}, depth, width * 0.5f}};
  for (const Face& f : faces) {
    // Roughly one column per 2.6 m, rounded down: a 10 m wall gets 3 and a 12 m wall 4.
    int columns = std::max(2, static_cast<int>(f.span / 2.6f));
    for (int floor = 0; floor < floors; ++floor) {
      float y0 = kFloor * static_cast<float>(floor);
      // The door is on the ground floor of the +z wall, which makes +z the building's front.
      bool door = floor == 0 && f.normal.z > 0;
      for (int c = 0; c < columns; ++c) {
        // Centres the columns in equal shares of the wall: 12 m with 4 columns gives -4.5, -1.5,
        // 1.5 and 4.5.
        float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(columns) * f.span - f.span * 0.5f;
        Vec3 centre = f.normal * (f.offset + 0.03f) + f.along * u;
        // With 3 columns this is the middle one; with 4 it is index 2, so the door of a wide
        // building sits 1.5 m off centre.
        bool isDoor = door && c == columns / 2;
        // The door starts at 0.8, the plinth's top, since the plinth stands further out than the
        // pane and would hide anything lower. Its top at 3.0 stays under the trim band, which
        // begins at 3.08.
        float bottom = y0 + (isDoor ? 0.8f : 1.0f), top = y0 + (isDoor ? 3.0f : 2.6f);
        float half = isDoor ? 0.8f : 0.6f;
        // A fixed pattern of pale panes, the same on every build: floor 1, column 1 gives 7 + 3 =
        // 10, a multiple of 5, so that pane is pale.
        Color pane = isDoor ? s.roof : ((floor * 7 + c * 3) % 5 == 0 ? rgb(0xf7e9a0) : s.window);
        b.polygon({centre + f.along * -half + Vec3{0, bottom, 0}, centre + f.along * half + Vec3{0, bottom, 0},
                   centre + f.along * half + Vec3{0, top, 0}, centre + f.along * -half + Vec3{0, top, 0}},
                  f.normal, pane);
      }
      // The band straddles the line between two storeys, 0.12 each way, so the ground floor has
      // none. At 0.05 from the wall it lies in front of the panes' plane at 0.03.
      if (floor > 0) {
        Vec3 a = f.normal * (f.offset + 0.05f);
        b.polygon({a + f.along * (-f.span * 0.5f) + Vec3{0, y0 - 0.12f, 0}, a + f.along * (f.span * 0.5f) + Vec3{0, y0 - 0.12f, 0},
                   a + f.along * (f.span * 0.5f) + Vec3{0, y0 + 0.12f, 0}, a + f.along * (-f.span * 0.5f) + Vec3{0, y0 + 0.12f, 0}},
                  f.normal, s.trim);
      }
    }
  }
  // Roof: a parapet, and something on top by height.
  for (float side : {-1.0f, 1.0f}) {
    // Set in by half its 0.3 thickness, so the parapet's outer face is flush with the wall.
    b.box({0, h + 0.3f, side * (depth * 0.5f - 0.15f)}, {width, 0.6f, 0.3f}, s.trim);
    b.box({side * (width * 0.5f - 0.15f), h + 0.3f, 0}, {0.3f, 0.6f, depth}, s.trim);
  }
  b.box({0, h + 0.05f, 0}, {width - 0.6f, 0.1f, depth - 0.6f}, s.roof);
  if (floors <= 2) {
    // Two wedges make a pitched roof. Each rises along its own +z from the parapet towards the
    // middle, and the second is the first turned half round. The placement sits at roof level, so
    // the wedge heights are measured from there.
    b.at(Vec3{0, h, 0});
    b.wedge({0, 1.2f, -2.4f}, {width - 1.0f, 2.4f, 4.6f}, s.roof);
    b.at({0, h, 0}, Quat::angleAxis(180, Vec3::up()));
    b.wedge({0, 1.2f, -2.4f}, {width - 1.0f, 2.4f, 4.6f}, s.roof);
    b.at(Mat4::identity());
  } else if (floors <= 6) {
    b.box({-2.0f, h + 1.0f, -1.5f}, {2.4f, 2.0f, 2.4f}, shade(s.trim, 0.9f));
    b.cylinder({2.5f, h + 1.4f, 2.0f}, 0.9f, 1.8f, 8, rgb(0x8a6a50));  // water tank
  } else {
    b.box({0, h + 1.2f, 0}, {4.0f, 2.4f, 4.0f}, shade(s.trim, 0.9f));
    // The mast runs from h + 2.4, the top of the roof box, to h + 6.4, where the red lamp overlaps
    // its tip.
    b.cylinder({0, h + 4.4f, 0}, 0.08f, 4.0f, 6, kMetal);  // antenna
    b.box({0, h + 6.45f, 0}, {0.2f, 0.2f, 0.2f}, rgb(0xff3a3a));
  }
  return b.build();
}

Mesh straightRoad() {
  MeshBuilder b("city.road.straight");
  float half = kTile * 0.5f;
  // The road runs along z. Asphalt covers x = -3.5 to 3.5 and the footways fill the rest out to
  // the tile's edge at 5.
  b.plane({0, 0.02f, 0}, 7.0f, kTile, kAsphalt);
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * 4.25f, 0.08f, 0}, {1.5f, 0.16f, kTile}, rgb(0xc9c6bd));
    b.box({side * 3.55f, 0.09f, 0}, {0.1f, 0.18f, kTile}, kKerb);
    // Paint lies 0.005 above the asphalt.
    b.plane({side * 3.1f, 0.025f, 0}, 0.12f, kTile, kLine);
  }
  // Dashes centred at z = -3.4, -0.1 and 3.2. The step to the next tile's first dash is 3.4
  // against 3.3 within a tile, so the line looks continuous along the street.
  for (int i = 0; i < 3; ++i) b.plane({0, 0.025f, -half + 1.6f + 3.3f * static_cast<float>(i)}, 0.16f, 1.6f, kYellowLine);
  return b.build();
}

Mesh crossRoad() {
  MeshBuilder b("city.road.cross");
  float half = kTile * 0.5f;
  b.plane({0, 0.02f, 0}, kTile, kTile, kAsphalt);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) b.box({sx * 4.25f, 0.08f, sz * 4.25f}, {1.5f, 0.16f, 1.5f}, rgb(0xc9c6bd));
  // Zebra crossings on the four sides.
  for (int i = 0; i < 6; ++i) {
    // Stripes run from -2.75 to 2.75 with gaps as wide as the stripes; the outer edge at 3.025
    // stays clear of the corner blocks at 3.5.
    float u = -2.75f + 1.1f * static_cast<float>(i);
    for (float side : {-1.0f, 1.0f}) {
      b.plane({u, 0.025f, side * (half - 1.6f)}, 0.55f, 1.6f, kLine);
      b.plane({side * (half - 1.6f), 0.025f, u}, 1.6f, 0.55f, kLine);
    }
  }
  return b.build();
}

Mesh grass() {
  MeshBuilder b("city.ground.grass");
  // A 2 by 2 checker of two greens keeps large lawns from looking flat.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 2; ++k)
      b.plane({(static_cast<float>(i) - 0.5f) * kTile * 0.5f, 0, (static_cast<float>(k) - 0.5f) * kTile * 0.5f},
              kTile * 0.5f, kTile * 0.5f, (i + k) % 2 ? kGrass : shade(kGrass, 0.93f));
  for (const Vec3& tuft : {Vec3{1.8f, 0, -2.6f}, Vec3{-3.1f, 0, 1.2f}, Vec3{2.9f, 0, 3.0f}})
    b.cone(tuft, 0.35f, 0.3f, 4, shade(kGrass, 0.8f));
  return b.build();
}

Mesh pavement() {
  MeshBuilder b("city.ground.pavement");
  constexpr int kSlabs = 4;
  // Each slab has a 2.5 m cell but is drawn 0.06 smaller, so the darker plane 0.01 below shows
  // through as joints.
  float slab = kTile / kSlabs;
  for (int i = 0; i < kSlabs; ++i)
    for (int k = 0; k < kSlabs; ++k)
      b.plane({(static_cast<float>(i) + 0.5f) * slab - kTile * 0.5f, 0.01f, (static_cast<float>(k) + 0.5f) * slab - kTile * 0.5f},
              slab - 0.06f, slab - 0.06f, (i + k) % 2 ? rgb(0xc9c6bd) : rgb(0xbdb9ae));
  b.plane({0, 0.0f, 0}, kTile, kTile, rgb(0x8f8c84));  // the joints between slabs
  return b.build();
}

Mesh ramp() {
  MeshBuilder b("city.ramp");
  Color orange = rgb(0xf08a24);
  b.wedge({0, 0.75f, 0}, {4.0f, 1.5f, 6.0f}, orange);
  // White chevrons on the slope.
  float slope = std::atan2(1.5f, 6.0f) * engine::kRadToDeg;
  for (int i = 0; i < 3; ++i) {
    float z = -2.0f + 1.8f * static_cast<float>(i);
    // Height of the slope at z, plus a small lift: z = -2 gives 0.75 - 0.5 + 0.02 = 0.27. The
    // divisor and both heights repeat the wedge's size, so change them together.
    float y = 0.75f + (z / 6.0f) * 1.5f + 0.02f;
    b.at({0, y, z}, Quat::angleAxis(-slope, Vec3::right()));
    for (float side : {-1.0f, 1.0f}) {
      // Builds on the current placement, so the bar is shifted and turned within the tilted
      // surface and stays flat on the slope.
      b.at(b.placement() * Mat4::trs({side * 0.55f, 0, 0}, Quat::angleAxis(side * 35, Vec3::up()), Vec3::one()));
      b.plane({}, 1.3f, 0.3f, kWhite);
      // Returns to the chevron's own frame; otherwise the second bar would be placed relative to
      // the first.
      b.at({0, y, z}, Quat::angleAxis(-slope, Vec3::right()));
    }
  }
  b.at(Mat4::identity());
  for (float side : {-1.0f, 1.0f}) b.box({side * 2.05f, 0.4f, 0}, {0.1f, 0.8f, 6.0f}, rgb(0x3a3d42));
  return b.build();
}

// A raised square, 28 m across and as high as the ramp: paving on top, stone sides with a kerb.
Mesh raisedSquare() {
  MeshBuilder b("city.square.raised");
  constexpr float kSide = 28, kHeight = 1.5f;
  b.box({0, kHeight * 0.5f, 0}, {kSide, kHeight, kSide}, rgb(0x9c968a));
  // The kerb slab overhangs the sides by 0.15 and its top is at 1.51, just under the paving
  // squares at 1.52.
  b.box({0, kHeight - 0.05f, 0}, {kSide + 0.3f, 0.12f, kSide + 0.3f}, rgb(0xd8d3c7));
  for (int i = 0; i < 7; ++i)
    for (int k = 0; k < 7; ++k)
      if ((i + k) % 2 == 0)
        b.plane({(static_cast<float>(i) - 3) * 4, kHeight + 0.02f, (static_cast<float>(k) - 3) * 4}, 3.9f, 3.9f, rgb(0xc4bfb2));
  return b.build();
}

// A flight of five steps, 4 m wide, climbing 1.5 m along +z over 6 m like the ramp beside it.
Mesh steps() {
  MeshBuilder b("city.steps");
  constexpr int kSteps = 5;
  constexpr float kRise = 1.5f / kSteps, kRun = 6.0f / kSteps;
  for (int i = 0; i < kSteps; ++i) {
    float top = kRise * static_cast<float>(i + 1);
    float z = -3.0f + kRun * (static_cast<float>(i) + 0.5f);
    // Each step is a solid block from the ground to its own top, so no gap shows below. The first
    // is 0.3 high at z = -2.4, the last 1.5 high at z = 2.4.
    b.box({0, top * 0.5f, z}, {4.0f, top, kRun}, i % 2 ? rgb(0xb3ada1) : rgb(0xc2bcb0));
  }
  for (float side : {-1.0f, 1.0f}) b.wedge({side * 2.1f, 0.8f, 0}, {0.2f, 1.6f, 6.0f}, rgb(0x7d786e));
  return b.build();
}

}  // namespace

void defineStreetMeshes(engine::MeshLibrary& library) {
  // The index is captured by value because the loop variable no longer exists once this function
  // returns.
  for (int i = 0; i < kCarColours; ++i) library.define("city.car." + std::to_string(i), [i] { return car(i, false); });
  library.define("city.car.wreck", [] { return car(0, true); });
  library.define("city.bus", [] { return bus(false); });
  library.define("city.bus.radiation", [] { return bus(true); });
  for (int i = 0; i < kBuildingStyles; ++i) {
    // The floor counts 2, 5 and 12 select the three rooftops: pitched roof, water tank and
    // antenna. Only the last also gets the wider front.
    library.define("city.building.low." + std::to_string(i), [i] { return building("low", 2, i); });
    library.define("city.building.mid." + std::to_string(i), [i] { return building("mid", 5, i); });
    library.define("city.building.tall." + std::to_string(i), [i] { return building("tall", 12, i); });
  }
  library.define("city.road.straight", straightRoad);
  library.define("city.road.cross", crossRoad);
  library.define("city.ground.grass", grass);
  library.define("city.ground.pavement", pavement);
  library.define("city.ramp", ramp);
  library.define("city.square.raised", raisedSquare);
  library.define("city.steps", steps);
}

}  // namespace content::detail
