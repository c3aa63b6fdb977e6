/*
 * Builds box-shaped people and the two markers that go with defenders. definePeopleMeshes
 * registers a body, a leg and an arm for each outfit, and personModel hangs them under one body
 * object and sets up its AnimalPose for walking. One leg and one arm mesh serve both sides.
 * Registration and assembly meet only through the mesh names and kHip, so both must agree on them.
 */
#include "content/meshes_parts.h"
#include "platform/graphics/animal_pose.h"

// Pedestrians: men and women in a few sets of clothes, with legs and arms that walk.
namespace content::detail {

using namespace palette;

namespace {

constexpr int kVariants = 4;
// Height of the hip pivot and also the length the leg is built to, which is what puts the soles at
// ground level.
constexpr float kHip = 0.9f;

struct Outfit {
  Color skin, shirt, legs, hair, shoes;
};

const Outfit kMen[kVariants] = {
    {rgb(0xf1c27d), rgb(0x3b82c4), rgb(0x2f3b52), rgb(0x2b1d12), rgb(0x222222)},
    {rgb(0x8d5524), rgb(0xf2b632), rgb(0x5a4632), rgb(0x111111), rgb(0x6b3a1e)},
    {rgb(0xe0ac69), rgb(0x5fb36a), rgb(0x3a3a3a), rgb(0x6b4423), rgb(0x222222)},
    {rgb(0xc68642), rgb(0xe85d5d), rgb(0x2f3b52), rgb(0xd9b45a), rgb(0xf0f0f0)},
};
const Outfit kWomen[kVariants] = {
    {rgb(0xf1c27d), rgb(0xe85d9a), rgb(0x8a5cc7), rgb(0x6b4423), rgb(0xc02040)},
    {rgb(0x8d5524), rgb(0xf2f2ea), rgb(0x2f7fd0), rgb(0x111111), rgb(0x222222)},
    {rgb(0xe0ac69), rgb(0x8a5cc7), rgb(0x3a3a3a), rgb(0xd9b45a), rgb(0x6b3a1e)},
    {rgb(0xc68642), rgb(0x5fb36a), rgb(0xf2b632), rgb(0x2b1d12), rgb(0x222222)},
};

// Defenders wear one uniform: dark blue with a peaked cap and a gold badge, unlike any walker.
const Outfit kGuard = {rgb(0xe0ac69), rgb(0x1c2f6e), rgb(0x121a36), rgb(0x1c2f6e), rgb(0x111111)};

// Draws the torso and head around the hip pivot, so y = 0 here is kHip above the ground. The guard
// pieces are added on top of the normal figure; since kGuard's hair colour equals its shirt, the
// hair blocks blend into the cap.
Mesh personBody(const Outfit& o, bool female, const std::string& name, bool guard = false) {
  MeshBuilder b(name);
  if (guard) {
    b.box({0, 1.02f, 0.02f}, {0.3f, 0.09f, 0.3f}, o.shirt);             // cap
    b.box({0, 0.985f, 0.17f}, {0.28f, 0.025f, 0.1f}, rgb(0x111111));  // its peak
    b.box({0.1f, 0.45f, 0.125f}, {0.08f, 0.08f, 0.01f}, rgb(0xf2c12e));  // badge
    // The shirt's front face is at z = 0.12 and this thin box reaches 0.126, so it shows in front
    // of the cloth. The buckle, badge and mouth stand out the same way.
    b.box({0, 0.13f, 0.121f}, {0.41f, 0.05f, 0.01f}, rgb(0xf2c12e));     // belt stripe
  }
  if (female) {
    b.taperedBox({0, 0.33f, 0}, {0.36f, 0.56f, 0.22f}, 1.1f, 1, o.shirt);
    b.taperedBox({0, -0.02f, 0}, {0.5f, 0.36f, 0.34f}, 0.72f, 0.7f, o.legs);  // skirt, flaring down
  } else {
    b.taperedBox({0, 0.3f, 0}, {0.4f, 0.62f, 0.24f}, 1.12f, 1, o.shirt);
    b.box({0, 0.02f, 0}, {0.4f, 0.12f, 0.24f}, o.legs);
    b.box({0, 0.08f, 0.125f}, {0.06f, 0.06f, 0.01f}, rgb(0xc9a43a));  // buckle
  }
  b.box({0, 0.66f, 0}, {0.1f, 0.08f, 0.1f}, o.skin);  // neck
  b.box({0, 0.82f, 0}, {0.24f, 0.26f, 0.24f}, o.skin);
  b.box({0, 0.97f, -0.01f}, {0.26f, 0.07f, 0.26f}, o.hair);
  b.box({0, 0.88f, -0.12f}, {0.26f, 0.18f, 0.04f}, o.hair);
  if (female) b.box({0, 0.72f, -0.13f}, {0.24f, 0.34f, 0.06f}, o.hair);  // long hair
  eyes(b, {0, 0.85f, 0.12f}, 0.1f, 0.045f);
  b.box({0, 0.75f, 0.121f}, {0.08f, 0.02f, 0.01f}, kMouth);
  return b.build();
}

// Hangs from the hip at the origin. The shoe spans -0.9 to -0.82 and the leg ends at -0.846, so
// they overlap.
Mesh personLeg(const Outfit& o, bool female, const std::string& name) {
  MeshBuilder b(name);
  // For women the `legs` colour is used by the skirt in personBody, so the legs themselves are
  // bare.
  Color leg = female ? o.skin : o.legs;
  b.box({0, -kHip * 0.48f, 0}, {0.15f, kHip * 0.92f, 0.16f}, leg);
  b.box({0, -kHip + 0.04f, 0.04f}, {0.16f, 0.08f, 0.26f}, o.shoes);
  return b.build();
}

// Hangs from the shoulder; sleeve and forearm overlap by 0.01 at y = -0.3 to leave no gap.
Mesh personArm(const Outfit& o, const std::string& name) {
  MeshBuilder b(name);
  b.box({0, -0.15f, 0}, {0.11f, 0.32f, 0.12f}, o.shirt);
  b.box({0, -0.43f, 0}, {0.09f, 0.26f, 0.1f}, o.skin);
  return b.build();
}

// Makes names such as "person.female.2.leg". The guard's names follow another pattern and are
// written out by hand.
std::string personPart(bool female, int v, const char* part) {
  return std::string("person.") + (female ? "female." : "male.") + std::to_string(v) + "." + part;
}

}  // namespace

void definePeopleMeshes(engine::MeshLibrary& library) {
  library.define("person.guard.body", [] { return personBody(kGuard, false, "person.guard.body", true); });
  library.define("person.guard.leg", [] { return personLeg(kGuard, false, "person.guard.leg"); });
  library.define("person.guard.arm", [] { return personArm(kGuard, "person.guard.arm"); });
  // A defender's reach on the ground (radius 1, scaled to the reach) and the mark over its head.
  library.define("guard.reach", [] {
    MeshBuilder b("guard.reach");
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
      float a = engine::kPi * 2 * static_cast<float>(i) / kSegments;
      b.at({std::sin(a), 0.06f, std::cos(a)}, engine::Quat::euler(0, a * engine::kRadToDeg, 0));
      // Thirty-two dashes on a circle of radius 1 lie about 0.196 apart. At 0.22 wide, each turned
      // along the circle, they overlap into a closed ring.
      b.box({}, {0.22f, 0.04f, 0.07f}, rgb(0xff3b30));
    }
    return b.build();
  });
  library.define("guard.mark", [] {
    MeshBuilder b("guard.mark");
    // A bar from 0.2 to 0.7 over a small block that ends at 0.14; the gap between them makes it
    // read as an exclamation mark.
    b.box({0, 0.45f, 0}, {0.16f, 0.5f, 0.16f}, rgb(0xff3b30));
    b.box({0, 0.06f, 0}, {0.16f, 0.16f, 0.16f}, rgb(0xff3b30));
    return b.build();
  });
  for (bool female : {false, true})
    for (int v = 0; v < kVariants; ++v) {
      // Both choices are elements of constant arrays, so this binds to the table entry itself and
      // the builders can hold the reference after the loop has moved on.
      const Outfit& o = female ? kWomen[v] : kMen[v];
      library.define(personPart(female, v, "body"), [&o, female, v] { return personBody(o, female, personPart(female, v, "body")); });
      library.define(personPart(female, v, "leg"), [&o, female, v] { return personLeg(o, female, personPart(female, v, "leg")); });
      library.define(personPart(female, v, "arm"), [&o, female, v] { return personArm(o, personPart(female, v, "arm")); });
    }
}

}  // namespace content::detail

namespace content {

namespace {
// Assembles either kind of person. A guard takes its meshes from the guard names and ignores the
// variant, but `female` still sets the shoulder positions, so it has to be false to fit the
// male-shaped guard body.
engine::GameObject& personModel(engine::GameObject& parent, bool female, int variant, bool guard) {
  using detail::part;
  // Wraps any number into 0 to 3, negatives included: 5 gives 1 and -1 gives 3.
  int v = ((variant % detail::kVariants) + detail::kVariants) % detail::kVariants;
  auto name = [female, v, guard](const char* p) {
    return guard ? std::string("person.guard.") + p : detail::personPart(female, v, p);
  };
  engine::GameObject& model = part(parent, "Model", {}, "");
  auto& pose = model.addComponent<engine::AnimalPose>();
  engine::GameObject& body = part(model, "Body", {0, detail::kHip, 0}, name("body"));
  pose.body = &body;
  pose.legs = {&part(body, "LegLeft", {-0.1f, 0, 0}, name("leg")), &part(body, "LegRight", {0.1f, 0, 0}, name("leg"))};
  // Shoulders sit closer in for women because the torso is narrower: the top is 0.198 to each side
  // against 0.224. Either way the arm's inner edge overlaps the shirt slightly.
  pose.arms = {&part(body, "ArmLeft", {female ? -0.235f : -0.26f, 0.58f, 0}, name("arm")),
               &part(body, "ArmRight", {female ? 0.235f : 0.26f, 0.58f, 0}, name("arm"))};
  pose.stride = 30;
  pose.stepsPerSecond = 1.7f;
  // Leaves the body pivot 0.2 above the ground, a drop of 0.7.
  pose.deathDrop = detail::kHip - 0.2f;
  return model;
}
}  // namespace

engine::GameObject& makePedestrianModel(engine::GameObject& parent, bool female, int variant) {
  return personModel(parent, female, variant, false);
}

engine::GameObject& makeDefenderModel(engine::GameObject& parent) { return personModel(parent, false, 0, true); }

}  // namespace content
