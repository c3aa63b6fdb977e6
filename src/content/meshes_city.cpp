/*
 * Builds the city's smaller props out of simple solids. Each builder function fills its own
 * MeshBuilder with boxes, cylinders, cones and balls in metres and returns the finished mesh. The
 * function at the end registers the builders by name in the library, handing over the functions
 * themselves rather than built meshes, and then has the street meshes defined too. The builder's
 * placement is a state that lasts from one shape to the next, so code that turns it with `at` must
 * set it back to identity before it adds shapes in the prop's own space.
 */
#include <cmath>

#include "content/meshes_parts.h"

// The city's props that can be knocked over; the vehicles, buildings and ground tiles are in
// meshes_streets.cpp.
namespace content::detail {

using engine::Mat4;
using namespace palette;

namespace {

Mesh roundTree() {
  MeshBuilder b("city.tree.round");
  // Cylinders are placed by their centre, so half the height as y puts the foot on the ground:
  // here the trunk runs from 0 to 2.2. The crown's lowest point is 3.1 - 1.45 = 1.65, which hides
  // the trunk's top.
  b.cylinder({0, 1.1f, 0}, 0.25f, 2.2f, 6, kWood);
  b.ball({0, 3.1f, 0}, 1.45f, rgb(0x4caf50));
  b.ball({0.75f, 2.6f, 0.35f}, 0.95f, rgb(0x5cc35a));
  b.ball({-0.6f, 2.7f, -0.45f}, 1.0f, rgb(0x43a047));
  return b.build();
}

Mesh pineTree() {
  MeshBuilder b("city.tree.pine");
  b.cylinder({0, 0.6f, 0}, 0.2f, 1.2f, 6, kDarkWood);
  // Cones are placed by their base. The tiers span 1.0 to 3.2, 2.2 to 4.1 and 3.3 to 4.9, each
  // starting below the tip of the one before so that no gap shows.
  b.cone({0, 1.0f, 0}, 1.6f, 2.2f, 7, rgb(0x2f7d4a));
  b.cone({0, 2.2f, 0}, 1.25f, 1.9f, 7, rgb(0x37905a));
  b.cone({0, 3.3f, 0}, 0.85f, 1.6f, 7, rgb(0x42a468));
  return b.build();
}

Mesh woodFence() {
  // One 2 m section along x.
  MeshBuilder b("city.fence.wood");
  Color wood = rgb(0xc98e52);
  for (float x : {-0.95f, 0.0f, 0.95f}) b.box({x, 0.6f, 0}, {0.14f, 1.2f, 0.14f}, shade(wood, 0.85f));
  for (float y : {0.4f, 0.9f}) b.box({0, y, 0.09f}, {2.0f, 0.14f, 0.05f}, wood);
  for (int i = 0; i < 8; ++i) {
    // Eight pickets from -0.84 to 0.84: with a step of 0.24 and a width of 0.16 they leave gaps of
    // 0.08. Their back face, at z = 0.115, meets the front of the rails.
    float x = -0.84f + 0.24f * static_cast<float>(i);
    b.taperedBox({x, 0.55f, 0.13f}, {0.16f, 1.1f, 0.03f}, 0.3f, 1, shade(wood, i % 2 ? 1.0f : 0.93f));
  }
  return b.build();
}

Mesh metalFence() {
  MeshBuilder b("city.fence.metal");
  Color metal = rgb(0x5d6b78);
  // The posts stand exactly on the section's ends, so sections set 2 m apart have their end posts
  // in the same place.
  for (float x : {-1.0f, 1.0f}) b.cylinder({x, 0.65f, 0}, 0.06f, 1.3f, 6, shade(metal, 0.8f));
  for (float y : {0.12f, 1.15f}) b.box({0, y, 0}, {2.0f, 0.06f, 0.06f}, metal);
  // Bars reach from 0.14 to 1.14, so both ends finish inside the rails at 0.12 and 1.15.
  for (int i = 0; i < 10; ++i) b.box({-0.9f + 0.2f * static_cast<float>(i), 0.64f, 0}, {0.035f, 1.0f, 0.035f}, metal);
  return b.build();
}

Mesh streetLight() {
  MeshBuilder b("city.pole.street");
  Color pole = rgb(0x3e4a52);
  b.cylinder({0, 0.2f, 0}, 0.2f, 0.4f, 8, shade(pole, 0.8f));
  b.cylinder({0, 2.9f, 0}, 0.09f, 5.2f, 8, pole);
  b.box({0, 5.45f, 0.6f}, {0.1f, 0.1f, 1.3f}, pole);
  b.taperedBox({0, 5.35f, 1.2f}, {0.45f, 0.2f, 0.6f}, 0.7f, 0.7f, shade(pole, 0.9f));
  // The lamp's underside is at 5.205 and the housing's at 5.25, so the bright panel hangs out
  // below and can be seen from the street.
  b.box({0, 5.23f, 1.2f}, {0.36f, 0.05f, 0.5f}, kLamp);
  return b.build();
}

Mesh electricityPole() {
  MeshBuilder b("city.pole.electric");
  b.cylinder({0, 3.6f, 0}, 0.15f, 7.2f, 7, kDarkWood);
  for (float y : {6.6f, 5.9f}) {
    b.box({0, y, 0}, {2.0f, 0.14f, 0.14f}, kWood);
    // Each insulator starts at y + 0.06, one centimetre inside the crossarm, whose top is at y +
    // 0.07.
    for (float x : {-0.85f, -0.3f, 0.3f, 0.85f}) b.cylinder({x, y + 0.17f, 0}, 0.05f, 0.22f, 6, rgb(0x7fc4a4));
  }
  b.box({0.22f, 4.8f, 0}, {0.3f, 0.5f, 0.3f}, rgb(0x7b8790));  // transformer
  return b.build();
}

Mesh barrel() {
  MeshBuilder b("city.barrel");
  Color red = rgb(0xd6452f);
  b.cylinder({0, 0.5f, 0}, 0.4f, 1.0f, 10, red);
  // The hoops are 1.5 cm wider in radius than the barrel; at the same radius their faces would
  // coincide with its side.
  for (float y : {0.18f, 0.82f}) b.cylinder({0, y, 0}, 0.415f, 0.07f, 10, shade(red, 0.65f));
  b.cylinder({0, 1.01f, 0}, 0.3f, 0.02f, 10, shade(red, 0.8f));
  b.box({0, 0.5f, 0.405f}, {0.3f, 0.26f, 0.02f}, rgb(0xf4d03f));  // hazard label
  return b.build();
}

Mesh gasCylinder() {
  MeshBuilder b("city.gascylinder");
  Color yellow = rgb(0xe9b824);
  b.cylinder({0, 0.45f, 0}, 0.22f, 0.9f, 8, yellow);
  // The shoulder starts where the body ends, at 0.9, and its tip at 1.1 goes into the valve, which
  // begins at 1.09.
  b.cone({0, 0.9f, 0}, 0.22f, 0.2f, 8, shade(yellow, 0.9f));
  b.cylinder({0, 1.15f, 0}, 0.06f, 0.12f, 6, kMetal);
  b.box({0, 0.45f, 0.22f}, {0.12f, 0.5f, 0.02f}, rgb(0x2a2a2a));  // scorch
  return b.build();
}

Mesh crate() {
  MeshBuilder b("city.box");
  Color wood = rgb(0xd2a868);
  Color frame = rgb(0x9c7040);
  // The panels end at 0.48 from the centre, the edge rails at 0.50 and the corner posts at 0.51.
  // These differences keep the faces from lying in one plane, so keep them when resizing.
  b.box({0, 0.5f, 0}, {0.96f, 0.96f, 0.96f}, wood);
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.45f, 0.45f}) b.box({x, 0.5f, z}, {0.12f, 1.0f, 0.12f}, frame);
  for (float y : {0.05f, 0.95f}) {
    for (float z : {-0.45f, 0.45f}) b.box({0, y, z}, {1.0f, 0.1f, 0.1f}, frame);
    for (float x : {-0.45f, 0.45f}) b.box({x, y, 0}, {0.1f, 0.1f, 1.0f}, frame);
  }
  // Diagonal braces on the front and the back.
  for (float z : {-0.49f, 0.49f}) {
    // `at` replaces the placement instead of adding to it, so the second brace isn't turned by the
    // first one's rotation. Half of 1.2 at 45 degrees reaches about 0.42 sideways, which ends the
    // brace behind the corner posts' inner edges at 0.39.
    b.at({0, 0.5f, z}, Quat::angleAxis(45, Vec3::forward()));
    b.box({}, {1.2f, 0.1f, 0.04f}, frame);
  }
  b.at(Mat4::identity());
  return b.build();
}

Mesh busStop() {
  MeshBuilder b("city.busstop");
  Color frame = rgb(0x2e6fb5);
  for (float x : {-1.4f, 1.4f}) b.box({x, 1.25f, -0.55f}, {0.1f, 2.5f, 0.1f}, frame);
  b.box({0, 2.55f, 0}, {3.1f, 0.12f, 1.5f}, shade(frame, 0.9f));
  b.box({0, 1.35f, -0.6f}, {2.8f, 1.9f, 0.05f}, rgb(0x8fc1e3));
  b.box({0, 0.45f, -0.3f}, {2.2f, 0.08f, 0.4f}, kWood);
  for (float x : {-0.9f, 0.9f}) b.box({x, 0.22f, -0.3f}, {0.08f, 0.44f, 0.35f}, kMetal);
  b.cylinder({1.9f, 1.2f, 0.4f}, 0.05f, 2.4f, 6, kMetal);
  // A cylinder's axis is y; the quarter turn about x points it along z, so the round sign faces
  // the street side instead of lying flat on its post.
  b.at({1.9f, 2.4f, 0.4f}, Quat::angleAxis(90, Vec3::right()));
  b.cylinder({}, 0.3f, 0.04f, 10, rgb(0x2e6fb5));
  b.at(Mat4::identity());
  return b.build();
}

Mesh umbrella() {
  MeshBuilder b("city.umbrella");
  b.cylinder({0, 1.15f, 0}, 0.04f, 2.3f, 6, kWhite);
  b.cylinder({0, 0.05f, 0}, 0.3f, 0.1f, 8, rgb(0x555a60));
  constexpr int kSegments = 8;
  Vec3 apex{0, 2.55f, 0};
  for (int i = 0; i < kSegments; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / kSegments;
    float a1 = 2 * engine::kPi * static_cast<float>(i + 1) / kSegments;
    Vec3 p0{std::sin(a0) * 1.5f, 1.95f, std::cos(a0) * 1.5f}, p1{std::sin(a1) * 1.5f, 1.95f, std::cos(a1) * 1.5f};
    Color c = i % 2 ? kWhite : rgb(0xe8453c);
    // Seen from the point at height 1.5 on the pole, the panel's middle lies up and outwards. That
    // direction serves the top face and its opposite the underside, so each panel is there from
    // both sides. The pole ends at 2.3, below the apex at 2.55.
    Vec3 mid = (p0 + p1 + apex) / 3.0f;
    b.polygon({apex, p0, p1}, mid - Vec3{0, 1.5f, 0}, c);
    b.polygon({apex, p0, p1}, Vec3{0, 1.5f, 0} - mid, shade(c, 0.7f));  // underside
  }
  return b.build();
}

Mesh corn() {
  MeshBuilder b("city.corn");
  Color stalk = rgb(0x7fb03a);
  const Vec3 stalks[3] = {{0, 0, 0}, {0.35f, 0, 0.2f}, {-0.25f, 0, 0.3f}};
  for (int i = 0; i < 3; ++i) {
    Vec3 s = stalks[i];
    float h = 1.7f + 0.2f * static_cast<float>(i);
    b.cylinder(s + Vec3{0, h * 0.5f, 0}, 0.04f, h, 5, stalk);
    for (int k = 0; k < 3; ++k) {
      float y = 0.5f + 0.4f * static_cast<float>(k);
      float turn = 120.0f * static_cast<float>(k) + 40.0f * static_cast<float>(i);
      // The right-hand rotation applies first: the leaf is tilted up by 35 degrees, then turned
      // round the stalk. The leaf's box runs from z = 0 to 0.6, so it grows from the stalk's axis.
      // Stalk 1 has its leaves at 40, 160 and 280 degrees.
      b.at(s + Vec3{0, y, 0}, Quat::angleAxis(turn, Vec3::up()) * Quat::angleAxis(-35, Vec3::right()));
      b.box({0, 0, 0.3f}, {0.12f, 0.02f, 0.6f}, shade(stalk, 1.1f));
      b.at(Mat4::identity());
    }
    b.at(s + Vec3{0.07f, h * 0.65f, 0}, Quat::angleAxis(15, Vec3::forward()));
    b.box({}, {0.1f, 0.28f, 0.1f}, rgb(0xf3c63a));
    b.at(Mat4::identity());
  }
  return b.build();
}

Mesh gasPipe() {
  MeshBuilder b("city.gaspipe");
  Color pipe = rgb(0xf0c020);
  // Lays the builder's y axis along x, so the collars at y = -1.6 and 1.6 below end up near the
  // pipe's two ends. The supports are placed upright and need the identity again.
  b.at({0, 0.6f, 0}, Quat::angleAxis(90, Vec3::forward()));
  b.cylinder({}, 0.22f, 4.0f, 8, pipe);
  for (float y : {-1.6f, 1.6f}) b.cylinder({0, y, 0}, 0.27f, 0.1f, 8, shade(pipe, 0.75f));
  b.at(Mat4::identity());
  for (float x : {-1.4f, 1.4f}) b.box({x, 0.2f, 0}, {0.15f, 0.4f, 0.4f}, kMetal);
  b.cylinder({0.5f, 0.95f, 0}, 0.05f, 0.3f, 6, kMetal);
  b.cylinder({0.5f, 1.12f, 0}, 0.2f, 0.05f, 8, rgb(0xd0302a));  // valve wheel
  return b.build();
}

Mesh brickWallPiece() {
  MeshBuilder b("city.wall.brick");
  Color brick = rgb(0xb5523b);
  Color mortar = rgb(0xd8c8b0);
  b.box({0, 0.3f, 0}, {0.96f, 0.58f, 0.43f}, mortar);  // inside the bricks on every side
  // Two courses in running bond: whole bricks below, a whole one between two halves above.
  const float joints[2][4] = {{-0.5f, 0.0f, 0.5f, 0.5f}, {-0.5f, -0.25f, 0.25f, 0.5f}};
  for (int row = 0; row < 2; ++row) {
    float y = 0.15f + 0.3f * static_cast<float>(row);
    for (int i = 0; i < 3; ++i) {
      float x0 = joints[row][i], x1 = joints[row][i + 1];
      if (x1 - x0 < 0.01f) continue;
      // Taking 0.025 off the width and 0.03 off the course height leaves the joints: a whole brick
      // is 0.475 wide, a half 0.225. The depth of 0.45 stands 1 cm proud of the mortar on each
      // face.
      b.box({(x0 + x1) * 0.5f, y, 0}, {x1 - x0 - 0.025f, 0.27f, 0.45f}, shade(brick, (row + i) % 2 ? 0.92f : 1.0f));
    }
  }
  return b.build();
}

// Effects: a fireball, flames, a dust cloud, a broken wall chunk and a heap of rubble.
engine::Mesh explosion() {
  MeshBuilder b("city.fx.explosion");
  b.ball({0, 2, 0}, 2.2f, engine::rgb(0xff8c1a));
  b.ball({0.8f, 3, 0.5f}, 1.5f, engine::rgb(0xffd24a));
  b.ball({-0.9f, 2.6f, -0.4f}, 1.3f, engine::rgb(0xd9481c));
  return b.build();
}

engine::Mesh fire() {
  MeshBuilder b("city.fx.fire");
  b.cone({0, 0, 0}, 0.5f, 1.6f, 8, engine::rgb(0xff6a00));
  b.cone({0.2f, 0, 0.1f}, 0.3f, 1.1f, 8, engine::rgb(0xffd000));
  return b.build();
}

engine::Mesh dust() {
  MeshBuilder b("city.fx.dust");
  for (int i = 0; i < 6; ++i) {
    float a = i * engine::kPi / 3;
    // Neighbouring balls are 2.5 apart with a radius of 1.8, so the six merge into a closed ring;
    // they also dip 0.6 below y = 0.
    b.ball({std::cos(a) * 2.5f, 1.2f, std::sin(a) * 2.5f}, 1.8f, engine::rgb(0xb8a98f));
  }
  b.ball({0, 2.2f, 0}, 2.4f, engine::rgb(0xc9bca5));
  return b.build();
}

engine::Mesh debris() {
  MeshBuilder b("city.fx.debris");
  // Centred on the origin, from -0.6 to 0.6, unlike the standing props: it turns about its own
  // middle and needs lifting to rest on the ground.
  b.box({0, 0, 0}, {1.6f, 1.2f, 1.4f}, engine::rgb(0x9a9188));
  b.box({0.3f, 0.5f, 0.2f}, {0.8f, 0.5f, 0.9f}, engine::rgb(0x7e766e));
  return b.build();
}

engine::Mesh rubble() {
  MeshBuilder b("city.rubble");
  b.taperedBox({0, 0.6f, 0}, {9, 1.2f, 9}, 0.6f, 0.6f, engine::rgb(0x8d857c));
  for (int i = 0; i < 8; ++i) {
    float a = i * engine::kPi / 4;
    // The mound's top is 9 * 0.6 = 5.4 wide, so blocks 3.2 from the centre straddle its slope.
    b.box({std::cos(a) * 3.2f, 1.3f, std::sin(a) * 3.2f}, {1.4f, 0.9f, 1.1f}, engine::rgb(i % 2 ? 0x9a9188 : 0x6f6862));
  }
  return b.build();
}

}  // namespace

// Each key repeats the name its function gives to its MeshBuilder, so change the two together. The
// keys are plain strings: the compiler doesn't notice a misspelt one.
void defineCityMeshes(engine::MeshLibrary& library) {
  library.define("city.fx.explosion", explosion);
  library.define("city.fx.fire", fire);
  library.define("city.fx.dust", dust);
  library.define("city.fx.debris", debris);
  library.define("city.rubble", rubble);
  library.define("city.tree.round", roundTree);
  library.define("city.tree.pine", pineTree);
  library.define("city.fence.wood", woodFence);
  library.define("city.fence.metal", metalFence);
  library.define("city.pole.street", streetLight);
  library.define("city.pole.electric", electricityPole);
  library.define("city.barrel", barrel);
  library.define("city.gascylinder", gasCylinder);
  library.define("city.box", crate);
  library.define("city.busstop", busStop);
  library.define("city.umbrella", umbrella);
  library.define("city.corn", corn);
  library.define("city.gaspipe", gasPipe);
  library.define("city.wall.brick", brickWallPiece);
  defineStreetMeshes(library);
}

}  // namespace content::detail
