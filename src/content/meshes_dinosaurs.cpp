/*
 * Builds low-poly dinosaur parts from boxes, limbs and cones, then assembles them into a posable
 * object tree. Each look in kLooks feeds rigOf, which works out the pivots, and the mesh builders,
 * which draw each part around its own pivot at the origin. defineDinosaurMeshes registers one
 * builder per part under a name from partName; makeDinosaurModel later creates objects that refer
 * to the same names and hands them to an AnimalPose. The two sides share no state beyond the
 * constant table and those names, so sizes, pivots and names have to change together.
 */
#include <cmath>

#include "content/meshes_parts.h"
#include "platform/graphics/animal_pose.h"

// The ten dinosaurs: one description each, from which both the part meshes and the model's
// pivots are made, so a part always hangs where its mesh expects.
namespace content::detail {

using namespace palette;

namespace {

// Bits that combine in DinoLook::features and are tested one by one by the mesh builders. Several
// are read in more than one part: kPlates and kStripes by body and tail, kQuills by body and head,
// kDuckBill by head and jaw. A new feature needs a bit of its own.
enum Feature : unsigned {
  kStripes = 1 << 0,
  kSpots = 1 << 1,
  kBrowHorns = 1 << 2,
  kFrill = 1 << 3,
  kBeak = 1 << 4,
  kPlates = 1 << 5,
  kTailSpikes = 1 << 6,
  kSail = 1 << 7,
  kStuds = 1 << 8,
  kClub = 1 << 9,
  kCheekHorns = 1 << 10,
  kTubeCrest = 1 << 11,
  kDuckBill = 1 << 12,
  kDome = 1 << 13,
  kTwinCrest = 1 << 14,
  kNeckFrill = 1 << 15,
  kSickleClaw = 1 << 16,
  kQuills = 1 << 17,
};

// Proportions and colours of one dinosaur. Both rigOf and the mesh builders read the same fields,
// so changing a size moves the pivots along with the geometry.
struct DinoLook {
  const char* name;
  Color skin, belly, accent, mark;
  bool biped;
  float hip;            // ground to hip pivot, metres (the legs' length)
  Vec3 torso;           // width, height, length
  float neckLength, neckAngle, neckThick;  // angle in degrees above the horizontal
  Vec3 skull;           // width, height, length
  float snout;          // extra length of the muzzle
  float tailLength, tailThick;
  float legThick;
  float armLength;      // bipeds; 0 for none
  unsigned features;
};

// A row's position is the dinosaur's index, which also goes into its mesh names, so reordering
// rows changes which dinosaur an index gives.
const DinoLook kLooks[kDinosaurCount] = {
    {"Rex", rgb(0x4f9a3a), rgb(0xe0d48f), rgb(0x2f6b25), rgb(0x2f6b25), true, 2.2f,
     {1.5f, 1.7f, 3.0f}, 0.8f, 35, 1.0f, {1.5f, 1.3f, 1.8f}, 0.6f, 3.6f, 0.95f, 0.72f, 0.6f, kStripes},
    {"Tricorn", rgb(0xe07b32), rgb(0xf3d9a4), rgb(0xa8421c), rgb(0xb85a22), false, 1.2f,
     {1.9f, 1.6f, 3.2f}, 0.5f, 10, 0.9f, {1.1f, 0.9f, 1.3f}, 0.4f, 1.8f, 0.7f, 0.55f, 0, kBrowHorns | kFrill | kBeak | kSpots},
    {"Plateback", rgb(0x3a9a8f), rgb(0xcfe6c8), rgb(0xe8603c), rgb(0x2c7a70), false, 1.5f,
     {1.6f, 1.7f, 3.4f}, 0.7f, -8, 0.6f, {0.6f, 0.55f, 0.9f}, 0.25f, 2.8f, 0.7f, 0.5f, 0, kPlates | kTailSpikes},
    {"Longneck", rgb(0xe6c443), rgb(0xf6ecc0), rgb(0xb07d2a), rgb(0xb07d2a), false, 2.2f,
     {2.1f, 2.0f, 3.6f}, 4.0f, 55, 0.7f, {0.65f, 0.6f, 0.95f}, 0.25f, 5.0f, 0.9f, 0.78f, 0, kSpots},
    {"Raptor", rgb(0x7b4fb8), rgb(0xd9c8f0), rgb(0xf2c94c), rgb(0x3f2470), true, 1.1f,
     {0.6f, 0.75f, 1.6f}, 0.55f, 45, 0.35f, {0.42f, 0.42f, 0.7f}, 0.35f, 2.2f, 0.35f, 0.28f, 0.6f,
     kStripes | kSickleClaw | kQuills},
    {"Tankback", rgb(0x8a7356), rgb(0xc9b48f), rgb(0xd9c79a), rgb(0x5d4a36), false, 0.85f,
     {2.3f, 1.1f, 3.0f}, 0.3f, 0, 0.8f, {0.95f, 0.6f, 0.8f}, 0.2f, 2.4f, 0.5f, 0.5f, 0, kStuds | kClub | kCheekHorns},
    {"Trumpet", rgb(0x3f6fd1), rgb(0xcde0ff), rgb(0xf0a030), rgb(0x2d4f9e), true, 1.8f,
     {1.2f, 1.4f, 2.6f}, 0.9f, 40, 0.55f, {0.6f, 0.6f, 0.9f}, 0.45f, 2.8f, 0.6f, 0.5f, 0.8f, kTubeCrest | kDuckBill},
    {"Sailback", rgb(0xc8402e), rgb(0xf0c8a8), rgb(0xf2a33a), rgb(0x8e2a1e), true, 2.0f,
     {1.3f, 1.5f, 3.2f}, 1.0f, 30, 0.7f, {0.75f, 0.7f, 1.2f}, 1.0f, 3.6f, 0.7f, 0.6f, 0.9f, kSail},
    {"Domehead", rgb(0xe07aa8), rgb(0xf8d8e6), rgb(0xf5e6c8), rgb(0xb8507e), true, 1.4f,
     {1.0f, 1.1f, 1.8f}, 0.6f, 40, 0.5f, {0.7f, 0.6f, 0.7f}, 0.2f, 2.0f, 0.5f, 0.42f, 0.45f, kDome | kSpots},
    {"Crestjaw", rgb(0x9ccf3a), rgb(0xeef5c0), rgb(0xd83a3a), rgb(0x2a3a1a), true, 1.6f,
     {0.9f, 1.1f, 2.2f}, 0.8f, 45, 0.45f, {0.5f, 0.5f, 0.8f}, 0.35f, 2.6f, 0.45f, 0.42f, 0.6f,
     kTwinCrest | kNeckFrill | kStripes},
};

/// Where the parts hang, in the model's space (Body) and in their parent's space (the rest).
struct DinoRig {
  Vec3 body;     // in the model
  Vec3 head;     // in the body: the base of the neck
  Vec3 neckTip;  // in the head: where the skull sits
  Vec3 jaw;      // in the head: the hinge
  Vec3 tail;     // in the body
  std::vector<Vec3> legs;  // in the body: hips (front left, front right, back left, back right)
  std::vector<Vec3> arms;  // in the body: shoulders (left, right)
};

// Derives the pivots from the proportions alone, so calling it again for the same look gives the
// same rig. Both branches fill legs, so callers may use legs.front().
DinoRig rigOf(const DinoLook& d) {
  DinoRig r;
  Vec3 t = d.torso;
  r.body = {0, d.hip, 0};
  // The neck starts inside the torso's front end, so no gap opens when the head turns. For Rex
  // this is z = 1.35, while the torso ends at 1.5.
  r.head = {0, t.y * 0.3f, t.z * 0.45f};
  float a = d.neckAngle * engine::kDegToRad;
  // The angle lifts the neck from straight ahead (+z) towards up. Rex, with 35 degrees and length
  // 0.8, gets about (0, 0.46, 0.66); Plateback's -8 makes the neck dip.
  r.neckTip = Vec3{0, std::sin(a), std::cos(a)} * d.neckLength;
  // The hinge lies below and behind the skull's origin. jawMesh makes up for the 0.15 setback in
  // its length, so the two fractions depend on each other.
  r.jaw = r.neckTip + Vec3{0, -d.skull.y * 0.3f, -d.skull.z * 0.15f};
  r.tail = {0, t.y * 0.15f, -t.z * 0.45f};
  // Sets the leg partly into the torso, leaving 0.2 of its thickness outside. For Rex: 0.75 -
  // 0.216 = 0.534, so the leg's outer face is at 0.894 against a torso half width of 0.75.
  float side = t.x * 0.5f - d.legThick * 0.3f;
  if (d.biped) {
    r.legs = {{-side, -0.05f, -t.z * 0.12f}, {side, -0.05f, -t.z * 0.12f}};
    if (d.armLength > 0) r.arms = {{-t.x * 0.42f, -t.y * 0.05f, t.z * 0.36f}, {t.x * 0.42f, -t.y * 0.05f, t.z * 0.36f}};
  } else {
    r.legs = {{-side, -0.1f, t.z * 0.32f}, {side, -0.1f, t.z * 0.32f}, {-side, -0.1f, -t.z * 0.32f}, {side, -0.1f, -t.z * 0.32f}};
  }
  return r;
}

// Draws the torso around the body pivot at hip height, then adds whatever the feature bits ask
// for. Back ornaments start a little below the torso's top, at 0.62 of its height, so that they
// look rooted in it.
Mesh bodyMesh(const DinoLook& d, const std::string& name) {
  MeshBuilder b(name);
  Vec3 t = d.torso;
  b.taperedBox({0, t.y * 0.12f, 0}, {t.x, t.y, t.z}, 0.8f, 0.85f, d.skin);
  // Slightly wider than the torso and reaching lower (-0.43 of the height against -0.38), so the
  // belly colour shows outside the skin instead of being buried in it.
  b.box({0, -t.y * 0.22f, 0.05f}, {t.x * 1.04f, t.y * 0.42f, t.z * 0.8f}, d.belly);
  // A rump block blends the torso into the tail.
  b.taperedBox({0, t.y * 0.15f, -t.z * 0.45f}, {t.x * 0.8f, t.y * 0.75f, t.z * 0.25f}, 0.8f, 0.8f, shade(d.skin, 0.96f));
  if (d.features & kStripes)
    for (int i = 0; i < 4; ++i)
      b.taperedBox({0, t.y * 0.45f, -t.z * 0.3f + t.z * 0.2f * static_cast<float>(i)}, {t.x * 0.86f, t.y * 0.3f, t.z * 0.07f},
                   0.75f, 1, d.mark);
  if (d.features & kSpots)
    for (int i = 0; i < 6; ++i) {
      // Sides alternate while the heights cycle through three steps. Six spots therefore put each
      // height once on each side: the left gets steps 0, 2, 1 and the right 1, 0, 2.
      float x = (i % 2 ? 1.0f : -1.0f) * t.x * 0.42f;
      float z = -t.z * 0.3f + t.z * 0.12f * static_cast<float>(i);
      b.box({x, t.y * (0.3f + 0.08f * static_cast<float>(i % 3)), z}, {t.x * 0.2f, t.y * 0.16f, t.z * 0.09f}, d.mark);
    }
  if (d.features & kPlates)
    for (int i = 0; i < 5; ++i) {
      float z = -t.z * 0.35f + t.z * 0.17f * static_cast<float>(i);
      // An arch over the back: the heights run about 0.66, 0.83, 0.9, 0.83, 0.66. The half step in
      // the sine keeps the end plates from shrinking to the bare 0.55.
      float h = 0.55f + 0.35f * std::sin(engine::kPi * (static_cast<float>(i) + 0.5f) / 5.0f);
      for (float side : {-1.0f, 1.0f})
        placed(b, {side * 0.14f, t.y * 0.58f, z + side * 0.1f}, Quat::angleAxis(side * 8, Vec3::forward()), [&] {
          b.taperedBox({0, h * 0.5f, 0}, {0.09f, h, 0.55f}, 1, 0.1f, d.accent);
        });
    }
  if (d.features & kSail)
    for (int i = 0; i < 9; ++i) {
      float u = (static_cast<float>(i) + 0.5f) / 9.0f;
      float h = 0.4f + 1.6f * std::sin(engine::kPi * u);
      Color c = mix(d.accent, rgb(0xffe07a), u * 0.5f);
      // The strips are spaced 0.8 * length / 9 apart, and the extra 0.02 makes neighbours overlap
      // so the sail has no slits. Heights rise from about 0.68 at the ends to 2.0 in the middle.
      b.box({0, t.y * 0.55f + h * 0.5f, -t.z * 0.4f + t.z * 0.8f * u}, {0.08f, h, t.z * 0.8f / 9.0f + 0.02f}, c);
    }
  if (d.features & kStuds)
    for (int row = -1; row <= 1; ++row)
      for (int i = 0; i < 5; ++i) {
        // The outer rows sit 0.12 lower because the torso narrows towards its top. On Tankback the
        // middle row starts at 0.66 and the outer ones at 0.54.
        Vec3 base{static_cast<float>(row) * t.x * 0.3f, t.y * 0.6f - std::fabs(static_cast<float>(row)) * 0.12f,
                  -t.z * 0.38f + t.z * 0.19f * static_cast<float>(i)};
        b.cone(base, 0.16f, 0.26f, 4, d.accent);
      }
  if (d.features & kQuills)
    for (int i = 0; i < 4; ++i)
      placed(b, {0, t.y * 0.55f, t.z * 0.25f - 0.25f * static_cast<float>(i)}, Quat::angleAxis(-50, Vec3::right()),
             [&] { b.cone({}, 0.06f, 0.35f, 4, d.accent); });
  return b.build();
}

// Draws neck and skull as one mesh around the base of the neck. The skull and nearly all its
// ornaments are offset from r.neckTip, so the rig must come from the same look, or the jaw will
// hang away from the mouth.
Mesh headMesh(const DinoLook& d, const DinoRig& r, const std::string& name) {
  MeshBuilder b(name);
  Vec3 s = d.skull;
  Vec3 n = r.neckTip;
  Vec3 neckDir = n.normalized();
  // Begins behind the pivot and is lengthened to match, which sinks the near end into the torso. A
  // neck of 0.05 or less is not drawn at all.
  if (d.neckLength > 0.05f) limb(b, {0, -d.neckThick * 0.1f, -d.neckThick * 0.3f}, neckDir, d.neckLength + d.neckThick * 0.3f,
                                 d.neckThick, d.neckThick, 0.8f, d.skin);
  // Skull, muzzle, the inside of the mouth (seen when the jaw opens).
  b.taperedBox(n + Vec3{0, s.y * 0.05f, s.z * 0.3f}, s, 0.9f, 0.85f, d.skin);
  // Reaches back into the skull by a tenth of the skull's length, so the two blocks join without a
  // seam.
  Vec3 muzzle = n + Vec3{0, -s.y * 0.05f, s.z * 0.8f + d.snout * 0.5f};
  Vec3 muzzleSize{s.x * 0.78f, s.y * 0.55f, d.snout + s.z * 0.2f};
  if (d.features & kDuckBill) muzzleSize = {s.x * 1.05f, s.y * 0.35f, d.snout + s.z * 0.25f};
  b.taperedBox(muzzle, muzzleSize, 0.9f, 1, (d.features & kDuckBill) ? shade(d.accent, 1.05f) : shade(d.skin, 1.03f));
  b.box(n + Vec3{0, -s.y * 0.32f, s.z * 0.45f + d.snout * 0.3f}, {s.x * 0.7f, s.y * 0.1f, s.z * 0.75f + d.snout * 0.6f},
        kMouth);
  // The teeth end where the closed jaw does: Rex gives 0.8 * 1.8 + 0.6 = 2.04 ahead of the neck
  // tip. Their height, 0.3 of the skull below the tip, is also the height of the jaw hinge.
  float front = s.z * 0.8f + d.snout;
  teeth(b, muzzleSize.x * 0.5f, n.y - s.y * 0.3f, n.z + s.z * 0.1f, n.z + front, 4, std::max(0.06f, s.x * 0.08f), true);
  // The lower limit keeps eyes readable on small heads: Raptor's skull would give 0.10 and gets
  // 0.12 instead.
  eyes(b, n + Vec3{0, s.y * 0.22f, s.z * 0.45f}, s.x * 0.92f, std::max(0.12f, s.y * 0.24f));
  // Nostrils.
  for (float side : {-1.0f, 1.0f})
    b.box(n + Vec3{side * muzzleSize.x * 0.28f, -s.y * 0.05f + muzzleSize.y * 0.5f, s.z * 0.8f + d.snout * 0.9f},
          {0.06f, 0.03f, 0.06f}, kBlack);

  if (d.features & kBrowHorns) {
    for (float side : {-1.0f, 1.0f})
      placed(b, n + Vec3{side * s.x * 0.28f, s.y * 0.5f, s.z * 0.35f},
             Quat::angleAxis(55, Vec3::right()) * Quat::angleAxis(side * -8, Vec3::forward()),
             [&] { b.cone({}, 0.12f, 1.0f, 5, kIvory); });
    placed(b, n + Vec3{0, s.y * 0.25f, s.z * 0.75f + d.snout * 0.6f}, Quat::angleAxis(30, Vec3::right()),
           [&] { b.cone({}, 0.1f, 0.4f, 5, kIvory); });
  }
  if (d.features & kBeak)
    placed(b, n + Vec3{0, -s.y * 0.12f, s.z * 0.85f + d.snout}, Quat::angleAxis(100, Vec3::right()),
           [&] { b.cone({}, s.x * 0.28f, 0.35f, 5, rgb(0x6b5038)); });
  if (d.features & kFrill)
    placed(b, n + Vec3{0, s.y * 0.3f, -s.z * 0.1f}, Quat::angleAxis(-50, Vec3::right()), [&] {
      b.taperedBox({0, s.y * 0.55f, 0}, {s.x * 1.6f, s.y * 1.3f, 0.16f}, 1.45f, 1, d.accent);
      for (float side : {-1.0f, 1.0f})
        b.box({side * s.x * 0.6f, s.y * 0.85f, 0.07f}, {0.24f, 0.24f, 0.06f}, rgb(0xf7d35a));
      // The five cones spread over 1.1 skull widths to either side, just inside the flared top
      // edge of the frill at 1.16.
      for (int i = 0; i < 5; ++i)  // a scalloped rim
        b.cone({(static_cast<float>(i) - 2) * s.x * 0.55f, s.y * 1.18f, 0}, 0.1f, 0.22f, 4, shade(d.accent, 0.8f));
    });
  if (d.features & kCheekHorns)
    for (float side : {-1.0f, 1.0f})
      placed(b, n + Vec3{side * s.x * 0.5f, 0, s.z * 0.1f}, Quat::angleAxis(side * -80, Vec3::forward()),
             [&] { b.cone({}, 0.1f, 0.3f, 4, d.accent); });
  if (d.features & kTubeCrest)
    placed(b, n + Vec3{0, s.y * 0.4f, s.z * 0.4f}, Quat::angleAxis(-60, Vec3::right()),
           [&] { b.cylinder({0, 0.75f, 0}, 0.13f, 1.5f, 6, d.accent, 0.09f); });
  if (d.features & kDome) {
    b.ball(n + Vec3{0, s.y * 0.55f, s.z * 0.25f}, s.x * 0.5f, d.accent, {1, 0.75f, 1.1f});
    for (int i = 0; i < 5; ++i) {
      // Angles of 36 to 144 degrees in steps of 27. Subtracting the sine from z bends the row
      // round the back of the dome, with the middle stud furthest back.
      float a = engine::kPi * (0.2f + 0.15f * static_cast<float>(i));
      placed(b, n + Vec3{std::cos(a) * s.x * 0.5f, s.y * 0.45f, s.z * 0.25f - std::sin(a) * s.z * 0.45f},
             Quat::angleAxis(-40, Vec3::right()), [&] { b.cone({}, 0.06f, 0.16f, 4, d.mark); });
    }
  }
  if (d.features & kTwinCrest)
    for (float side : {-1.0f, 1.0f})
      placed(b, n + Vec3{side * s.x * 0.18f, s.y * 0.5f, s.z * 0.4f}, Quat::angleAxis(side * 12, Vec3::forward()), [&] {
        b.taperedBox({0, 0.2f, 0}, {0.05f, 0.4f, s.z * 0.95f}, 1, 0.6f, d.accent);
      });
  if (d.features & kNeckFrill)
    placed(b, neckDir * (d.neckLength * 0.85f), Quat::fromToRotation(Vec3::forward(), neckDir), [&] {
      // This inner placement builds on the outer one, so the flaps first follow the neck's
      // direction and then swing apart about its local up axis.
      for (float side : {-1.0f, 1.0f})
        placed(b, {side * s.x * 0.45f, 0, 0}, Quat::angleAxis(side * -55, Vec3::up()), [&] {
          b.taperedBox({0, 0, 0}, {s.x * 1.1f, s.y * 1.6f, 0.06f}, 1, 1, rgb(0xf7c23a));
          b.box({side * s.x * 0.2f, 0, -0.02f}, {s.x * 0.5f, s.y * 1.1f, 0.06f}, d.accent);
        });
    });
  if (d.features & kQuills)
    for (int i = 0; i < 3; ++i)
      placed(b, n + Vec3{0, s.y * 0.45f, -s.z * 0.1f * static_cast<float>(i)}, Quat::angleAxis(-55, Vec3::right()),
             [&] { b.cone({}, 0.05f, 0.3f, 4, d.accent); });
  return b.build();
}

// Draws the lower jaw forward from its hinge at the origin, so turning the object opens the mouth.
// The length makes up for the hinge's setback: Rex's 2.31 minus 0.27 ends at 2.04, level with the
// upper teeth.
Mesh jawMesh(const DinoLook& d, const std::string& name) {
  MeshBuilder b(name);
  Vec3 s = d.skull;
  float length = s.z * 0.95f + d.snout;
  // A little narrower than the muzzle in both cases (0.74 against 0.78, 1.0 against 1.05), so the
  // closed jaw tucks in under it.
  float width = (d.features & kDuckBill) ? s.x * 1.0f : s.x * 0.74f;
  b.taperedBox({0, -s.y * 0.12f, length * 0.5f}, {width, s.y * 0.24f, length}, 1, 0.9f, d.belly);
  b.box({0, 0.0f, length * 0.5f}, {width * 0.8f, 0.04f, length * 0.9f}, kMouth);
  teeth(b, width * 0.5f, 0.0f, s.z * 0.3f, length - 0.08f, 4, std::max(0.05f, s.x * 0.07f), false);
  return b.build();
}

// Joins two tapering limbs, the second flatter than the first so the tail levels out, and puts the
// ornaments along them. Changing the 0.65 taper means changing it in the second limb and in the
// band formula too.
Mesh tailMesh(const DinoLook& d, const std::string& name) {
  MeshBuilder b(name);
  Vec3 back = Vec3{0, -0.12f, -1}.normalized();
  float first = d.tailLength * 0.55f;
  // Starts 0.2 ahead of the pivot, inside the rump, and is that much longer. Rex's tail thins from
  // 0.95 to 0.62 here and to about 0.12 at the tip.
  limb(b, {0, 0, 0.2f}, back, first + 0.2f, d.tailThick, d.tailThick, 0.65f, d.skin);
  Vec3 mid = back * first;
  Vec3 tipDir = Vec3{0, -0.05f, -1}.normalized();
  limb(b, mid, tipDir, d.tailLength - first, d.tailThick * 0.65f, d.tailThick * 0.65f, 0.2f, d.skin);
  Vec3 tip = mid + tipDir * (d.tailLength - first);
  if (d.features & kStripes)
    for (int i = 1; i < 4; ++i) {
      // Bands round the tail, as thick as the tail where they sit (it tapers to 0.65).
      float along = 0.28f * static_cast<float>(i);
      // The 0.2 counts the piece hidden in the rump, since the taper begins there. Rex's first
      // band: 0.754 / 2.18 = 0.346 along the limb, so 0.95 * 0.879 * 1.04 = 0.87, the last factor
      // lifting it off the skin.
      float t = d.tailThick * (1 - 0.35f * (along * first + 0.2f) / (first + 0.2f)) * 1.04f;
      placed(b, back * (first * along), Quat::fromToRotation(Vec3::forward(), -back), [&] {
        b.box({}, {t, t, 0.14f}, d.mark);
      });
    }
  if (d.features & kPlates)
    for (int i = 0; i < 3; ++i) {
      // Plates stand at 0.15, 0.35 and 0.55 of the tail's length, the last one right at the joint,
      // so all three can follow the first limb's direction.
      Vec3 at = back * (d.tailLength * 0.15f + d.tailLength * 0.2f * static_cast<float>(i));
      float h = 0.45f - 0.1f * static_cast<float>(i);
      b.taperedBox(at + Vec3{0, d.tailThick * 0.35f + h * 0.5f, 0}, {0.08f, h, 0.4f}, 1, 0.1f, d.accent);
    }
  if (d.features & kTailSpikes)
    for (int i = 0; i < 2; ++i)
      for (float side : {-1.0f, 1.0f}) {
        // Measured back from the tip, which puts the pairs 0.25 and 0.65 before the end whatever
        // the tail's length.
        Vec3 at = tip - tipDir * (0.25f + 0.4f * static_cast<float>(i));
        placed(b, at, Quat::angleAxis(side * -60, Vec3::forward()) * Quat::angleAxis(-20, Vec3::right()),
               [&] { b.cone({}, 0.08f, 0.75f, 5, kIvory); });
      }
  if (d.features & kClub) b.ball(tip, 0.42f, d.accent, {1.3f, 0.8f, 1});
  if (d.features & kSpots) b.box(back * (first * 0.5f) + Vec3{0, d.tailThick * 0.42f, 0}, {d.tailThick * 0.4f, 0.06f, 0.3f}, d.mark);
  return b.build();
}

// A leg hanging from its hip pivot, `h` metres down to the sole.
Mesh legMesh(const DinoLook& d, float h, bool front, const std::string& name) {
  MeshBuilder b(name);
  // Only a quadruped's front legs are slimmer; a biped gets the same thickness for either value of
  // `front`.
  float t = d.legThick * (front && !d.biped ? 0.92f : 1.0f);
  // Flattens the foot on short legs: Tankback's 0.75 gives 0.09, while anything from 1.5 up stays
  // at 0.18.
  float footH = std::min(0.18f, h * 0.12f);
  float thigh = h * 0.5f;
  // Rises 0.4 of the thickness above the pivot, into the body, so the hip stays covered as the leg
  // swings. Its lower end is exactly at the thigh's length.
  b.taperedBox({0, -thigh * 0.5f + t * 0.2f, 0}, {t, thigh + t * 0.4f, t * 1.1f}, 0.75f, 0.8f, d.skin);
  // Fills the height between thigh and foot; the extra 0.02 overlaps each of them by 0.01 to hide
  // the joints.
  b.box({0, -thigh - (h - thigh - footH) * 0.5f, d.biped ? -t * 0.1f : 0},
        {t * 0.72f, h - thigh - footH + 0.02f, t * 0.72f}, shade(d.skin, 0.94f));
  float footLength = d.biped ? t * 1.6f : t * 1.05f;
  b.box({0, -h + footH * 0.5f, footLength * 0.3f}, {t * 0.9f, footH, footLength}, shade(d.skin, 0.88f));
  float claw = 0.05f + t * 0.04f;
  for (int i = 0; i < 3; ++i) {
    float x = (static_cast<float>(i) - 1) * t * 0.3f;
    // Tipped to point forward and raised by its own radius, so the claw rests on the sole's level
    // instead of sinking into the ground.
    placed(b, {x, -h + claw, footLength * 0.8f}, Quat::angleAxis(90, Vec3::right()),
           [&] { b.cone({}, claw, 0.12f + t * 0.12f, 4, kIvory); });
  }
  if (d.features & kSickleClaw)
    placed(b, {t * 0.35f, -h + footH, footLength * 0.45f}, Quat::angleAxis(40, Vec3::right()),
           [&] { b.cone({}, 0.06f, 0.3f, 4, rgb(0xd8d0c0)); });
  return b.build();
}

Mesh armMesh(const DinoLook& d, const std::string& name) {
  MeshBuilder b(name);
  // Arm thickness follows the legs but not below 0.12, which is what Raptor gets in place of
  // 0.098.
  float t = std::max(0.12f, d.legThick * 0.35f);
  Vec3 down = Vec3{0, -1, 0.6f}.normalized();
  limb(b, {}, down, d.armLength, t, t, 0.8f, d.skin);
  Vec3 hand = down * d.armLength;
  // The 150 degree turn points the claws down and forward, almost in line with the arm itself.
  for (int i = 0; i < 2; ++i)
    placed(b, hand + Vec3{(static_cast<float>(i) - 0.5f) * t * 0.6f, 0, 0}, Quat::angleAxis(150, Vec3::right()),
           [&] { b.cone({}, 0.04f, 0.14f, 4, kIvory); });
  return b.build();
}

// The single source of the mesh names, such as "dino.0.body", for both registration and lookup. A
// part spelled differently on one side would not match its mesh.
std::string partName(int index, const char* part) { return "dino." + std::to_string(index) + "." + part; }

}  // namespace

// Registers builders, not finished meshes, so each one must still work when the library calls it
// after this loop has ended.
void defineDinosaurMeshes(engine::MeshLibrary& library) {
  for (int i = 0; i < kDinosaurCount; ++i) {
    // Refers to the constant table itself, not to a local copy, so the builders that capture it by
    // reference stay valid after the function returns.
    const DinoLook& d = kLooks[i];
    library.define(partName(i, "body"), [i, &d] { return bodyMesh(d, partName(i, "body")); });
    library.define(partName(i, "head"), [i, &d] { return headMesh(d, rigOf(d), partName(i, "head")); });
    library.define(partName(i, "jaw"), [i, &d] { return jawMesh(d, partName(i, "jaw")); });
    library.define(partName(i, "tail"), [i, &d] { return tailMesh(d, partName(i, "tail")); });
    // Legs reach from their hips (which sit a little below the body's pivot) to the ground.
    float reach = d.hip + rigOf(d).legs.front().y;
    // Passing the hip-to-ground distance lets one leg mesh serve left and right, provided a look's
    // hips share one height. Rex: 2.2 - 0.05 = 2.15.
    library.define(partName(i, "leg.front"), [i, &d, reach] { return legMesh(d, reach, true, partName(i, "leg.front")); });
    library.define(partName(i, "leg.back"), [i, &d, reach] { return legMesh(d, reach, false, partName(i, "leg.back")); });
    // The rig adds arms on the same condition plus `biped`, so an arm that gets hung has a mesh
    // registered for it.
    if (d.armLength > 0) library.define(partName(i, "arm"), [i, &d] { return armMesh(d, partName(i, "arm")); });
  }
}

}  // namespace content::detail

namespace content {

// Wraps any index into the table, negative ones too: with ten rows, 10 gives Rex and -1 gives
// Crestjaw. The added count is needed because % keeps the sign of a negative index.
std::string_view dinosaurName(int index) {
  return detail::kLooks[((index % kDinosaurCount) + kDinosaurCount) % kDinosaurCount].name;
}

// Builds the tree Model > Body > Head > Jaw, with tail, legs and arms under Body, so moving the
// body carries the rest along. The index wraps as in dinosaurName, before it reaches the table or
// the mesh names.
engine::GameObject& makeDinosaurModel(engine::GameObject& parent, int index) {
  using detail::part;
  index = ((index % kDinosaurCount) + kDinosaurCount) % kDinosaurCount;
  const detail::DinoLook& d = detail::kLooks[index];
  detail::DinoRig r = detail::rigOf(d);
  auto name = [index](const char* p) { return detail::partName(index, p); };

  engine::GameObject& model = part(parent, "Model", {}, "");
  auto& pose = model.addComponent<engine::AnimalPose>();
  engine::GameObject& body = part(model, "Body", r.body, name("body"));
  engine::GameObject& head = part(body, "Head", r.head, name("head"));
  engine::GameObject& jaw = part(head, "Jaw", r.jaw, name("jaw"));
  engine::GameObject& tail = part(body, "Tail", r.tail, name("tail"));
  pose.body = &body;
  pose.head = &head;
  pose.jaw = &jaw;
  pose.tail = &tail;
  static const char* kLegNames[4] = {"LegFrontLeft", "LegFrontRight", "LegBackLeft", "LegBackRight"};
  static const char* kBipedLegs[2] = {"LegLeft", "LegRight"};
  for (size_t i = 0; i < r.legs.size(); ++i) {
    // Bipeds use the "leg.back" mesh for both legs. For quadrupeds the test relies on rigOf
    // listing the front pair first.
    bool front = !d.biped && i < 2;
    const char* legName = d.biped ? kBipedLegs[i] : kLegNames[i];
    pose.legs.push_back(&part(body, legName, r.legs[i], name(front ? "leg.front" : "leg.back")));
  }
  for (size_t i = 0; i < r.arms.size(); ++i)
    pose.arms.push_back(&part(body, i == 0 ? "ArmLeft" : "ArmRight", r.arms[i], name("arm")));
  // Long strides for long legs; short, quick ones for the small and the heavy.
  pose.stride = d.biped ? 32 : 22;
  // Cadence falls with the square root of the hip height: Rex takes about 1.75 steps a second,
  // Raptor 2.48. The floor of 0.5 limits it to about 3.7 and avoids dividing by zero.
  pose.stepsPerSecond = 2.6f / std::sqrt(std::max(d.hip, 0.5f));
  // Lowers the body until about half the torso's width is left under it: 1.45 for Rex. Tankback is
  // wider than it is tall (0.85 - 1.15), so the clamp keeps it from rising.
  pose.deathDrop = std::max(0.0f, d.hip - d.torso.x * 0.5f);
  return model;
}

}  // namespace content
