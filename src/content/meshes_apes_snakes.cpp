/*
 * Holds the looks of five gorillas and five snakes in tables and turns each row into low-poly
 * meshes and a jointed model. Registration stores a builder for each part mesh under a name made
 * from the animal's index; the model functions ask for the same names and hang the parts on joints
 * for an AnimalPose. Gorilla meshes and models take their limb lengths and joints from one rig
 * calculation, and snakes share one thickness formula, so a change there keeps shape and skeleton
 * in step.
 */
#include <cmath>

#include "content/meshes_parts.h"
#include "platform/graphics/animal_pose.h"

// The five gorillas and the five snakes.
namespace content::detail {

using namespace palette;

namespace {

enum ApeFeature : unsigned {
  kSilverBack = 1 << 0,
  kWraps = 1 << 1,
  kHeadband = 1 << 2,
  kIceSpikes = 1 << 3,
  kTufts = 1 << 4,
  kGlowCracks = 1 << 5,
  kHorns = 1 << 6,
};

struct ApeLook {
  const char* name;
  // The accent paints the silver back, wraps, headband, ice spikes and cracks; tufts use a shade
  // of the fur and horns a fixed dark colour.
  Color fur, skin, accent;
  float size;       // overall scale; 1 stands about 2.4 m at the shoulders
  float armThick;   // relative to the default
  float shoulders;  // relative width of the shoulders
  unsigned features;
};

// A row's position is the index in the mesh names and in gorillaName(). Keep as many rows as
// kGorillaCount: a missing one would have a null name.
const ApeLook kApes[kGorillaCount] = {
    {"Silverback", rgb(0x2b2b30), rgb(0x4a4048), rgb(0xb8bcc4), 1.1f, 1.0f, 1.1f, kSilverBack},
    {"Bruiser", rgb(0x5a3a24), rgb(0xc09070), rgb(0xf2efe6), 1.15f, 1.35f, 1.2f, kWraps},
    {"Goldie", rgb(0xd19a3e), rgb(0x7a5030), rgb(0xd83030), 1.0f, 0.9f, 0.95f, kHeadband},
    {"Yeti", rgb(0xeef2f5), rgb(0x8ab4d8), rgb(0x9fd8f5), 1.2f, 1.1f, 1.05f, kIceSpikes | kTufts},
    {"Magma", rgb(0x3a1a18), rgb(0x5a2a22), rgb(0xff7a1a), 1.1f, 1.15f, 1.1f, kGlowCracks | kHorns},
};

// Joint positions are relative to the parent part: body to the model, head, legs and arms to the
// body, jaw to the head. Element 0 is the left side, at negative x.
struct ApeRig {
  Vec3 body, head, jaw;
  Vec3 legs[2], arms[2];
  float armSplay;  // degrees the arms lean out from the body
  float armLength, legLength;
};

ApeRig apeRig(const ApeLook& a) {
  float s = a.size;
  ApeRig r;
  r.legLength = 0.75f * s;
  // The legs pivot at the body's height, so raising the body by one leg length puts the soles on y
  // = 0.
  r.body = {0, r.legLength, 0};
  r.head = {0, 1.02f * s, 0.72f * s};
  r.jaw = {0, 0.03f * s, 0.22f * s};
  r.legs[0] = {-0.45f * s, 0, -0.35f * s};
  r.legs[1] = {0.45f * s, 0, -0.35f * s};
  float shoulderX = 0.78f * s * a.shoulders;
  r.arms[0] = {-shoulderX, 0.92f * s, 0.42f * s};
  r.arms[1] = {shoulderX, 0.92f * s, 0.42f * s};
  r.armSplay = 9;
  // Knuckles on the ground: the shoulder's height along the splayed arm, less what the tilted
  // fist's outer corner adds.
  float splay = r.armSplay * engine::kDegToRad;
  // Half the fist's width as apeArm() builds it: 0.42 * 1.2 / 2 is about 0.25. Change them
  // together.
  float fistHalfWidth = 0.25f * s * a.armThick;
  // For Silverback (size 1.1) the shoulder is 0.825 + 1.012 = 1.837 m up; less 0.275 * sin 9 =
  // 0.043, then over cos 9, that gives an arm of about 1.82 m. Without the subtraction the fist's
  // corner would sink 4 cm into the ground.
  r.armLength = (r.legLength + r.arms[0].y - fistHalfWidth * std::sin(splay)) / std::cos(splay);
  return r;
}

Mesh apeBody(const ApeLook& a, const std::string& name) {
  float s = a.size;
  MeshBuilder b(name);
  // A torso leaning well forward, much wider at the shoulders: the knuckle-walker's hunch.
  placed(b, {0, 0.05f * s, -0.15f * s}, Quat::angleAxis(38, Vec3::right()), [&] {
    // The pieces in this block share the tilted frame, so their positions run along the leaning
    // torso, not the model's axes.
    b.taperedBox({0, 0.62f * s, 0}, {1.25f * s * a.shoulders, 1.25f * s, 1.0f * s}, 1.35f, 0.95f, a.fur);
    b.taperedBox({0, 0.55f * s, 0.45f * s}, {0.95f * s, 0.9f * s, 0.2f * s}, 1.2f, 1, a.skin);  // chest
    if (a.features & kSilverBack)
      b.taperedBox({0, 0.62f * s, -0.46f * s}, {1.2f * s * a.shoulders, 1.0f * s, 0.16f * s}, 1.3f, 1, a.accent);
    if (a.features & kGlowCracks)
      for (int i = 0; i < 3; ++i)
        b.box({(static_cast<float>(i) - 1) * 0.26f * s, (0.4f + 0.2f * static_cast<float>(i % 2)) * s, 0.56f * s},
              {0.07f * s, 0.45f * s, 0.03f * s}, a.accent);
    if (a.features & kIceSpikes)
      for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i)
          placed(b, {side * (0.45f + 0.15f * static_cast<float>(i)) * s, 1.22f * s, (0.1f - 0.25f * static_cast<float>(i)) * s},
                 Quat::angleAxis(side * -25, Vec3::forward()), [&] { b.cone({}, 0.11f * s, 0.5f * s, 4, a.accent); });
    // A turn of -120 inside the torso's +38 leaves -82 degrees from upright, so the tufts point
    // almost straight back.
    if (a.features & kTufts)
      for (int i = 0; i < 4; ++i)
        placed(b, {0, (0.35f + 0.25f * static_cast<float>(i)) * s, -0.5f * s}, Quat::angleAxis(-120, Vec3::right()),
               [&] { b.cone({}, 0.15f * s, 0.32f * s, 4, shade(a.fur, 0.92f)); });
  });
  // Built outside the tilted block, so the hips stay level over the legs' pivots.
  b.taperedBox({0, 0.0f, -0.3f * s}, {1.15f * s, 0.55f * s, 0.8f * s}, 1, 1, shade(a.fur, 0.95f));  // hips
  return b.build();
}

Mesh apeHead(const ApeLook& a, const std::string& name) {
  float s = a.size;
  MeshBuilder b(name);
  b.taperedBox({0, 0.24f * s, 0.05f * s}, {0.72f * s, 0.6f * s, 0.62f * s}, 0.8f, 0.8f, a.fur);
  b.taperedBox({0, 0.62f * s, -0.02f * s}, {0.3f * s, 0.2f * s, 0.45f * s}, 0.3f, 0.8f, a.fur);  // crest
  b.box({0, 0.2f * s, 0.3f * s}, {0.56f * s, 0.32f * s, 0.14f * s}, a.skin);                     // face
  b.box({0, 0.38f * s, 0.37f * s}, {0.62f * s, 0.1f * s, 0.14f * s}, shade(a.fur, 0.75f));       // brow
  b.box({0, 0.0f, 0.27f * s}, {0.4f * s, 0.08f * s, 0.14f * s}, kMouth);  // behind the closed jaw
  eyes(b, {0, 0.28f * s, 0.38f * s}, 0.3f * s, 0.1f * s);
  if (a.features & kGlowCracks)
    for (float side : {-1.0f, 1.0f}) b.box({side * 0.15f * s, 0.28f * s, 0.43f * s}, {0.06f * s, 0.05f * s, 0.02f * s}, a.accent);
  for (float side : {-1.0f, 1.0f}) b.box({side * 0.07f * s, 0.14f * s, 0.38f * s}, {0.06f * s, 0.05f * s, 0.03f * s}, kBlack);
  if (a.features & kHeadband) {
    b.box({0, 0.44f * s, 0.05f * s}, {0.76f * s, 0.1f * s, 0.68f * s}, a.accent);
    placed(b, {0.1f * s, 0.44f * s, -0.3f * s}, Quat::angleAxis(-30, Vec3::right()),
           [&] { b.box({0, 0, -0.15f * s}, {0.08f * s, 0.06f * s, 0.3f * s}, a.accent); });
  }
  if (a.features & kHorns)
    for (float side : {-1.0f, 1.0f})
      placed(b, {side * 0.28f * s, 0.48f * s, 0.05f * s}, Quat::angleAxis(side * -35, Vec3::forward()),
             [&] { b.cone({}, 0.08f * s, 0.4f * s, 5, rgb(0x2a2220)); });
  for (float side : {-1.0f, 1.0f}) b.box({side * 0.37f * s, 0.25f * s, 0.0f}, {0.06f * s, 0.14f * s, 0.1f * s}, a.skin);  // ears
  return b.build();
}

Mesh apeJaw(const ApeLook& a, const std::string& name) {
  float s = a.size;
  MeshBuilder b(name);
  b.box({0, -0.07f * s, 0.1f * s}, {0.52f * s, 0.15f * s, 0.28f * s}, a.skin);
  b.box({0, 0.0f, 0.1f * s}, {0.4f * s, 0.02f * s, 0.22f * s}, kMouth);
  teeth(b, 0.21f * s, 0.0f, 0.04f * s, 0.2f * s, 2, 0.05f * s, false);
  return b.build();
}

// Hangs straight down from the shoulder at the origin. Both sides use this one mesh, so it must
// stay symmetrical in x.
Mesh apeArm(const ApeLook& a, const ApeRig& r, const std::string& name) {
  float s = a.size;
  MeshBuilder b(name);
  float t = 0.42f * s * a.armThick;
  float upper = r.armLength * 0.47f;
  Vec3 down{0, -1, 0};
  // Starts 0.12 of size above the joint and is longer by the same amount, so the elbow stays at
  // `upper`.
  limb(b, {0, 0.12f * s, 0}, down, upper + 0.12f * s, t * 1.05f, t, 0.85f, a.fur);
  Vec3 elbow = down * upper;
  // What remains after the upper arm and a fist 0.22 of size high. Silverback: 1.816 - 0.854 -
  // 0.242 = 0.72 m. The fist's centre is 0.11 of size lower still, so its underside lies exactly
  // armLength below the shoulder.
  float fore = r.armLength - upper - 0.22f * s;
  limb(b, elbow, down, fore, t * 1.15f, t * 1.1f, 0.95f, shade(a.fur, 0.95f));
  Vec3 fist = elbow + Vec3{0, -fore - 0.11f * s, 0.04f * s};
  b.box(fist, {t * 1.2f, 0.22f * s, t * 1.3f}, (a.features & kWraps) ? a.accent : a.skin);
  if (a.features & kWraps) b.box(elbow + Vec3{0, -fore * 0.7f, 0}, {t * 1.22f, 0.12f * s, t * 1.17f}, a.accent);
  if (a.features & kGlowCracks) b.box(elbow + Vec3{0, -fore * 0.45f, t * 0.56f}, {0.05f * s, fore * 0.5f, 0.02f * s}, a.accent);
  if (a.features & kTufts)
    placed(b, elbow + Vec3{0, 0, -t * 0.4f}, Quat::angleAxis(-120, Vec3::right()),
           [&] { b.cone({}, 0.11f * s, 0.26f * s, 4, shade(a.fur, 0.92f)); });
  return b.build();
}

// The pieces overlap so no gap shows: the thigh spans 0.05h to -0.65h and the shin -0.51h to
// -0.93h. The sole ends at -h, the height the rig gives the body.
Mesh apeLeg(const ApeLook& a, const ApeRig& r, const std::string& name) {
  float s = a.size;
  MeshBuilder b(name);
  float t = 0.46f * s;
  float h = r.legLength;
  b.taperedBox({0, -h * 0.3f, 0}, {t, h * 0.7f, t * 1.1f}, 0.85f, 0.85f, a.fur);
  b.box({0, -h * 0.72f, 0}, {t * 0.85f, h * 0.42f, t * 0.85f}, shade(a.fur, 0.95f));
  b.box({0, -h + 0.06f * s, 0.1f * s}, {t * 0.95f, 0.12f * s, t * 1.4f}, a.skin);
  return b.build();
}

// kHood also changes the pose in makeSnakeModel(); the others only add geometry. The rattle goes
// on the last segment, while diamonds, bands and spines skip it.
enum SnakeFeature : unsigned {
  kDiamonds = 1 << 0,
  kBands = 1 << 1,
  kStripe = 1 << 2,
  kHood = 1 << 3,
  kSnakeHorns = 1 << 4,
  kSpines = 1 << 5,
  kRattle = 1 << 6,
};

struct SnakeLook {
  const char* name;
  Color skin, belly, pattern, pattern2;
  float thick;       // body thickness at the head end, metres
  float segment;     // length of one body segment
  // Sets how many segment meshes are registered and how many parts the model chains. Keep it at 13
  // or less: snakeThickness() is asked for one index past the last and turns negative at 14.
  int segments;
  unsigned features;
};

const SnakeLook kSnakes[kSnakeCount] = {
    {"Python", rgb(0x4f8f3a), rgb(0xe8dc8a), rgb(0x2d5a22), rgb(0xc8c060), 0.7f, 0.75f, 10, kDiamonds},
    {"Coral", rgb(0xd8342c), rgb(0xf0d0a0), rgb(0x1e1e1e), rgb(0xf5d33a), 0.55f, 0.7f, 10, kBands},
    {"Azure", rgb(0x2f6fd8), rgb(0xf2f6ff), rgb(0xf2f6ff), rgb(0x1f4fa0), 0.6f, 0.72f, 10, kStripe | kSnakeHorns},
    {"Cobra", rgb(0x8a6a32), rgb(0xe6cf98), rgb(0x3a2a14), rgb(0xf0e0b0), 0.62f, 0.72f, 10, kHood},
    {"Spiker", rgb(0x6a3aa0), rgb(0xd8c0f0), rgb(0xf08a24), rgb(0x3a1a60), 0.65f, 0.74f, 10, kSpines | kRattle},
};

float snakeThickness(const SnakeLook& k, int i) {
  // Each step loses 7.5% of the head-end thickness, not of the previous value: Python goes 0.7,
  // 0.6475, 0.595 and so on to 0.2275 at segment 9.
  return k.thick * (1.0f - 0.075f * static_cast<float>(i));
}

// Segment i runs from z = 0 back to z = -segment; the next one hangs at its end.
Mesh snakeSegment(const SnakeLook& k, int i, const std::string& name) {
  MeshBuilder b(name);
  float t0 = snakeThickness(k, i), t1 = snakeThickness(k, i + 1);
  bool last = i == k.segments - 1;
  float len = k.segment + 0.08f;  // overlaps the next so bends show no gaps
  // The far end narrows to the next segment's thickness, a ratio of 0.925 on a snake's first; the
  // last segment runs almost to a point instead.
  float tip = last ? 0.15f : t1 / t0;
  limb(b, {0, 0, 0.04f}, {0, 0, -1}, len, t0 * 1.1f, t0, tip, k.skin);
  b.taperedBox({0, -t0 * 0.38f, -len * 0.5f + 0.04f}, {t0 * 1.0f, t0 * 0.22f, len}, 1, 1, k.belly);
  Vec3 mid{0, t0 * 0.5f, -k.segment * 0.5f};
  if ((k.features & kDiamonds) && !last) {
    b.polygon({mid + Vec3{0, 0.005f, -0.3f}, mid + Vec3{t0 * 0.4f, 0.005f, 0}, mid + Vec3{0, 0.005f, 0.3f},
               mid + Vec3{-t0 * 0.4f, 0.005f, 0}},
              Vec3::up(), k.pattern);
    b.polygon({mid + Vec3{0, 0.01f, -0.14f}, mid + Vec3{t0 * 0.18f, 0.01f, 0}, mid + Vec3{0, 0.01f, 0.14f},
               mid + Vec3{-t0 * 0.18f, 0.01f, 0}},
              Vec3::up(), k.pattern2);
  }
  if ((k.features & kBands) && !last) {
    Color c = i % 2 ? k.pattern2 : k.pattern;
    b.box({0, 0, -k.segment * 0.5f}, {t0 * 1.14f, t0 * 1.02f, k.segment * 0.3f}, c);
  }
  if (k.features & kStripe) b.box({0, t0 * 0.5f, -k.segment * 0.5f}, {t0 * 0.25f, 0.03f, k.segment}, k.pattern);
  if ((k.features & kSpines) && !last)
    placed(b, mid, Quat::angleAxis(-30, Vec3::right()), [&] { b.cone({}, t0 * 0.16f, t0 * 0.6f, 4, k.pattern); });
  if ((k.features & kRattle) && last)
    for (int r = 0; r < 3; ++r)
      b.ball({0, 0.02f, -len + 0.05f - 0.14f * static_cast<float>(r)}, t1 * 1.1f, k.pattern, {1, 0.7f, 0.7f});
  // The hood belongs to the first segment and not the head, so it tilts with the neck when the
  // cobra rears and stays put when the head turns.
  if ((k.features & kHood) && i == 0) {
    // The cobra's hood spreads behind the head, with two eye spots on its back.
    b.ball({0, t0 * 0.55f, -0.12f}, t0, shade(k.skin, 1.05f), {1.45f, 1.05f, 0.22f});
    b.ball({0, t0 * 0.5f, -0.05f}, t0 * 0.8f, k.belly, {1.2f, 0.9f, 0.18f});
    for (float side : {-1.0f, 1.0f}) b.box({side * t0 * 0.5f, t0 * 0.75f, -0.31f}, {0.16f, 0.2f, 0.04f}, k.pattern2);
  }
  return b.build();
}

Mesh snakeHead(const SnakeLook& k, const std::string& name) {
  MeshBuilder b(name);
  float t = k.thick;
  b.taperedBox({0, 0.05f, t * 0.55f}, {t * 1.3f, t * 0.7f, t * 1.2f}, 0.75f, 0.8f, k.skin);
  b.taperedBox({0, -0.02f, t * 1.25f}, {t * 1.0f, t * 0.45f, t * 0.4f}, 0.8f, 1, shade(k.skin, 1.04f));
  b.box({0, -t * 0.2f, t * 0.8f}, {t * 0.9f, t * 0.08f, t * 0.9f}, kMouth);
  eyes(b, {0, t * 0.25f, t * 0.85f}, t * 1.05f, t * 0.2f);
  for (float side : {-1.0f, 1.0f}) {
    // Fangs.
    placed(b, {side * t * 0.3f, -t * 0.22f, t * 1.2f}, Quat::angleAxis(180, Vec3::forward()),
           [&] { b.cone({}, 0.04f, t * 0.28f, 4, kTooth); });
    b.box({side * t * 0.15f, t * 0.18f, t * 1.45f}, {0.04f, 0.03f, 0.04f}, kBlack);
  }
  if (k.features & kSnakeHorns)
    for (float side : {-1.0f, 1.0f})
      placed(b, {side * t * 0.35f, t * 0.35f, t * 0.5f}, Quat::angleAxis(-50, Vec3::right()),
             [&] { b.cone({}, t * 0.1f, t * 0.45f, 4, rgb(0xf2f0e0)); });
  if (k.features & kDiamonds) b.box({0, t * 0.41f, t * 0.5f}, {t * 0.35f, 0.02f, t * 0.5f}, k.pattern);
  if (k.features & kSpines)
    for (int i = 0; i < 2; ++i)
      placed(b, {0, t * 0.4f, t * (0.1f + 0.3f * static_cast<float>(i))}, Quat::angleAxis(-35, Vec3::right()),
             [&] { b.cone({}, t * 0.12f, t * 0.4f, 4, k.pattern); });
  return b.build();
}

Mesh snakeJaw(const SnakeLook& k, const std::string& name) {
  MeshBuilder b(name);
  float t = k.thick;
  b.taperedBox({0, -t * 0.08f, t * 0.55f}, {t * 1.0f, t * 0.16f, t * 1.1f}, 1, 0.8f, k.belly);
  // The forked tongue.
  b.box({0, 0.0f, t * 1.1f}, {0.05f, 0.02f, t * 0.5f}, kMouth);
  // The fork begins at 1.34t, just inside the tongue's end at 1.35t, so no gap opens between them.
  for (float side : {-1.0f, 1.0f}) b.box({side * 0.05f, 0.0f, t * 1.42f}, {0.04f, 0.02f, t * 0.16f}, kMouth);
  return b.build();
}

// Registration and model building both get their names from these two helpers, so they agree; a
// name that differs would find no mesh. Part "jaw" of index 3 becomes "gorilla.3.jaw".
std::string apePart(int i, const char* part) { return "gorilla." + std::to_string(i) + "." + part; }
std::string snakePart(int i, const std::string& part) { return "snake." + std::to_string(i) + "." + part; }

}  // namespace

// The builders can run after these loops have ended, so indices and names are copied into them.
// The looks are captured by reference, which holds because they are elements of static tables.
void defineApeAndSnakeMeshes(engine::MeshLibrary& library) {
  for (int i = 0; i < kGorillaCount; ++i) {
    const ApeLook& a = kApes[i];
    library.define(apePart(i, "body"), [i, &a] { return apeBody(a, apePart(i, "body")); });
    library.define(apePart(i, "head"), [i, &a] { return apeHead(a, apePart(i, "head")); });
    library.define(apePart(i, "jaw"), [i, &a] { return apeJaw(a, apePart(i, "jaw")); });
    library.define(apePart(i, "arm"), [i, &a] { return apeArm(a, apeRig(a), apePart(i, "arm")); });
    library.define(apePart(i, "leg"), [i, &a] { return apeLeg(a, apeRig(a), apePart(i, "leg")); });
  }
  for (int i = 0; i < kSnakeCount; ++i) {
    const SnakeLook& k = kSnakes[i];
    library.define(snakePart(i, "head"), [i, &k] { return snakeHead(k, snakePart(i, "head")); });
    library.define(snakePart(i, "jaw"), [i, &k] { return snakeJaw(k, snakePart(i, "jaw")); });
    for (int s = 0; s < k.segments; ++s) {
      std::string name = snakePart(i, "segment." + std::to_string(s));
      library.define(name, [s, name, &k] { return snakeSegment(k, s, name); });
    }
  }
}

}  // namespace content::detail

namespace content {

namespace {
// In C++ % keeps the sign of the index, so the count is added before a second %: with a count of
// 5, index -1 gives -1, then 4. `count` must not be 0.
int wrap(int index, int count) { return ((index % count) + count) % count; }
}  // namespace

std::string_view gorillaName(int index) { return detail::kApes[wrap(index, kGorillaCount)].name; }
std::string_view snakeName(int index) { return detail::kSnakes[wrap(index, kSnakeCount)].name; }

engine::GameObject& makeGorillaModel(engine::GameObject& parent, int index) {
  using detail::part;
  index = wrap(index, kGorillaCount);
  const detail::ApeLook& a = detail::kApes[index];
  detail::ApeRig r = detail::apeRig(a);
  auto name = [index](const char* p) { return detail::apePart(index, p); };
  engine::GameObject& model = part(parent, "Model", {}, "");
  auto& pose = model.addComponent<engine::AnimalPose>();
  engine::GameObject& body = part(model, "Body", r.body, name("body"));
  engine::GameObject& head = part(body, "Head", r.head, name("head"));
  pose.body = &body;
  pose.head = &head;
  pose.jaw = &part(head, "Jaw", r.jaw, name("jaw"));
  pose.legs = {&part(body, "LegLeft", r.legs[0], name("leg")), &part(body, "LegRight", r.legs[1], name("leg"))};
  pose.arms = {&part(body, "ArmLeft", r.arms[0], name("arm")), &part(body, "ArmRight", r.arms[1], name("arm"))};
  // The arms lean out from the shoulders; the pose swings them from there.
  pose.arms[0]->transform().setLocalRotation(engine::Quat::angleAxis(r.armSplay, engine::Vec3::forward()));
  // The opposite sign mirrors the left arm. The angle must be the rig's, because armLength was
  // worked out for it.
  pose.arms[1]->transform().setLocalRotation(engine::Quat::angleAxis(-r.armSplay, engine::Vec3::forward()));
  pose.stride = 26;
  pose.stepsPerSecond = 1.6f;
  pose.jawOpen = 28;
  // Leg length less about half the torso's width (1.25 * shoulders / 2). Silverback: 0.825 - 0.726
  // = 0.099 m. Shoulders over 1.25 would make it negative, hence the floor of 0.
  pose.deathDrop = std::max(0.0f, r.legLength - 0.6f * a.size * a.shoulders);
  return model;
}

// Body is a bare pivot. The head and the first segment both hang from it, while each later segment
// hangs from the one before, so turning one carries the whole tail behind it.
engine::GameObject& makeSnakeModel(engine::GameObject& parent, int index) {
  using detail::part;
  index = wrap(index, kSnakeCount);
  const detail::SnakeLook& k = detail::kSnakes[index];
  engine::GameObject& model = part(parent, "Model", {}, "");
  auto& pose = model.addComponent<engine::AnimalPose>();
  // How far two segments sloping at 40 degrees descend: for the cobra 2 * 0.72 * 0.643, about 0.93
  // m.
  float rear = (k.features & detail::kHood) ? 2 * k.segment * std::sin(40 * engine::kDegToRad) : 0;
  engine::GameObject& body = part(model, "Body", {0, k.thick * 0.5f + rear, 0}, "");
  engine::GameObject& head = part(body, "Head", {0, k.thick * 0.12f, 0}, detail::snakePart(index, "head"));
  pose.body = &body;
  pose.head = &head;
  pose.jaw = &part(head, "Jaw", {0, -k.thick * 0.12f, k.thick * 0.1f}, detail::snakePart(index, "jaw"));
  engine::GameObject* at = &body;
  for (int s = 0; s < k.segments; ++s) {
    // Each segment hangs at the end of the one before; it sinks a little as it thins, so the
    // belly stays on the ground.
    engine::Vec3 offset{};
    // Python's second segment is 0.6475 thick after 0.7, so its centre drops 0.026 m and stays
    // half a thickness above the ground.
    if (s > 0) offset = {0, -(detail::snakeThickness(k, s - 1) - detail::snakeThickness(k, s)) * 0.5f, -k.segment};
    at = &part(*at, "Segment" + std::to_string(s), offset, detail::snakePart(index, "segment." + std::to_string(s)));
    pose.segments.push_back(at);
    if (k.features & detail::kHood) {
      // The cobra rears: head and hood held up, the first segments sloping down to the ground.
      if (s == 0) at->transform().setLocalRotation(engine::Quat::angleAxis(-40, engine::Vec3::right()));
      // Undoes the turn of segment 0, which its children inherit, so segment 2 and the rest lie
      // flat. Segments 0 and 1 are the two that slope: the 2 and the 40 in `rear` must match these
      // lines.
      if (s == 2) at->transform().setLocalRotation(engine::Quat::angleAxis(40, engine::Vec3::right()));
    }
  }
  pose.stepsPerSecond = 1.2f;
  pose.jawOpen = 40;
  return model;
}

}  // namespace content
