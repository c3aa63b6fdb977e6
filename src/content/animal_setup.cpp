#include "content/animal_setup.h"

#include <algorithm>
#include <cmath>

#include "animal/AttackFx.h"
#include "animal/BreathFlame.h"
#include "animal/DinoController.h"
#include "content/animal_catalogue.h"
#include "content/animals_animation.h"
#include "content/meshes.h"
#include "content/meshes_parts.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/blob_shadow.h"
#include "platform/core/assets.h"
#include "platform/graphics/color_math.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_file.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

// The dinosaurs' models are made at the size the selection stages show them. A level grows its
// animals three to five times; at the full size a grown dinosaur would lie some 45 m long and 9 m
// wide across the city's 10 m streets, so in a level the model is made at this part of it (a grown
// one is then about 27 m long and 5.4 m wide).
constexpr float kDinosaurInLevel = 0.6f;
constexpr float kFeetSink = 0.03f;  // the pivot sits this far below the animal's collider, so the ground probe reaches

/// The attack effects' meshes: each starts at the mouth (or fists) and reaches out along +z.
void defineEffectMeshes() {
  engine::MeshLibrary& library = engine::MeshLibrary::global();
  if (library.contains("effect.fire")) return;
  auto breath = [&library](const char* name, engine::Color outer, engine::Color inner) {
    library.define(name, [=] {
      engine::MeshBuilder b(name);
      b.ball({0, 0, 1.5f}, 0.7f, outer, {1, 1, 2.2f});
      b.ball({0, 0, 0.9f}, 0.4f, inner, {1, 1, 2.0f});
      return b.build();
    });
  };
  breath("effect.fire", engine::rgb(0xff7a1a), engine::rgb(0xffe07a));
  breath("effect.frost", engine::rgb(0x9fd8f5), engine::rgb(0xf2fbff));
  library.define("effect.venom", [] {
    engine::MeshBuilder b("effect.venom");
    for (int i = 0; i < 4; ++i)
      b.ball({0.1f * static_cast<float>(i % 2 ? 1 : -1), -0.05f * static_cast<float>(i), 0.6f + 0.55f * static_cast<float>(i)},
             0.22f - 0.03f * static_cast<float>(i), engine::rgb(0x7ee03a));
    return b.build();
  });
  library.define("effect.dust", [] {
    engine::MeshBuilder b("effect.dust");
    for (int i = 0; i < 6; ++i) {
      float a = engine::kPi * 2 * static_cast<float>(i) / 6;
      b.ball({std::cos(a) * 0.8f, -0.3f, 1.2f + std::sin(a) * 0.6f}, 0.45f, engine::rgb(0xc8a878), {1, 0.7f, 1});
    }
    return b.build();
  });
  library.define("effect.sparks", [] {
    engine::MeshBuilder b("effect.sparks");
    for (int i = 0; i < 5; ++i) {
      float x = (static_cast<float>(i) - 2) * 0.25f;
      b.ball({x, 0.1f * static_cast<float>(i % 2), 0.9f}, 0.09f, engine::rgb(0xfff1a8), {0.6f, 2.4f, 0.6f});
    }
    return b.build();
  });
  library.define("effect.sonic", [] {
    engine::MeshBuilder b("effect.sonic");
    for (int i = 0; i < 3; ++i)
      detail::placed(b, {0, 0, 0.8f + 0.7f * static_cast<float>(i)}, engine::Quat::angleAxis(90, Vec3::right()), [&] {
        b.cylinder({}, 0.4f + 0.3f * static_cast<float>(i), 0.06f, 12, engine::rgb(0x8ac8ff));
      });
    return b.build();
  });
}

/// The meshes of the attack blasts, at unit size: rings of radius 1 on the ground, the burst
/// facing +z, the streak and the fangs reaching along +z.
void defineBlastMeshes() {
  engine::MeshLibrary& library = engine::MeshLibrary::global();
  if (library.contains("effect.burst")) return;
  auto ring = [&library](const char* name, int pieces, float radius, Vec3 stretch, engine::Color a, engine::Color b) {
    library.define(name, [=] {
      engine::MeshBuilder m(name);
      for (int i = 0; i < pieces; ++i) {
        float turn = engine::kPi * 2 * static_cast<float>(i) / static_cast<float>(pieces);
        // Each puff is stretched along the ring.
        m.at({std::cos(turn), 0, std::sin(turn)}, engine::Quat::angleAxis(-turn / engine::kDegToRad, Vec3::up()));
        m.ball({0, radius * stretch.y, 0}, radius, i % 2 ? a : b, stretch);
      }
      return m.build();
    });
  };
  ring("effect.ring.dust", 12, 0.24f, {1, 0.6f, 1.5f}, engine::rgb(0xc8a878), engine::rgb(0xa88a62));
  ring("effect.ring.shock", 20, 0.1f, {1, 0.5f, 3.2f}, engine::rgb(0xfff6dc), engine::rgb(0xe8f4ff));
  library.define("effect.burst", [] {
    // Rays out along the axes and the cube's diagonals, so that it reads from any side.
    engine::MeshBuilder m("effect.burst");
    std::vector<Vec3> rays = {Vec3::right(), Vec3::up(), Vec3::forward(), Vec3::right() * -1, Vec3::up() * -1,
                              Vec3::forward() * -1};
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) rays.push_back(Vec3{x, y, z}.normalized());
    for (size_t i = 0; i < rays.size(); ++i) {
      m.at(rays[i] * 0.55f, engine::Quat::fromToRotation(Vec3::forward(), rays[i]));
      m.ball({}, 0.12f, engine::rgb(i % 2 ? 0xffd25a : 0xfff1a8), {1, 1, 3});
    }
    m.at(Vec3{});
    m.ball({}, 0.32f, engine::rgb(0xfffbe6));
    return m.build();
  });
  library.define("effect.chunk", [] {
    engine::MeshBuilder m("effect.chunk");
    m.box({}, {1.4f, 1.0f, 1.2f}, engine::rgb(0x8d7f6e));
    m.box({0.3f, 0.4f, 0.2f}, {0.7f, 0.5f, 0.8f}, engine::rgb(0x6f655a));
    return m.build();
  });
  library.define("effect.streak", [] {
    engine::MeshBuilder m("effect.streak");
    m.ball({0, 0, 0.5f}, 0.5f, engine::rgb(0xfff4c2), {0.3f, 0.3f, 1});
    m.ball({0, 0, 1}, 0.24f, engine::rgb(0xffffff));
    return m.build();
  });
  library.define("effect.fang", [] {
    engine::MeshBuilder m("effect.fang");
    for (float x : {-0.25f, 0.25f})
      for (int k = 0; k < 5; ++k) {
        float f = static_cast<float>(k) / 4;
        m.ball({x, -0.35f * f * f, -0.35f + 0.7f * f}, 0.12f - 0.02f * static_cast<float>(k), engine::rgb(0xffffff));
      }
    return m.build();
  });
  library.define("effect.trail", [] {
    engine::MeshBuilder m("effect.trail");
    m.ball({}, 0.5f, engine::rgb(0xe0f4ff), {1, 0.6f, 2.4f});
    return m.build();
  });
}

/// Marks the attacks of a gorilla or a snake with blasts of their own, placed from the fitted
/// fists, mouth and head box.
void addAttackFx(GameObject& animal, keys::Kind kind, const engine::BoxCollider& headBox) {
  using S = AttackBlast::Style;
  auto& fx = animal.addComponent<AttackFx>();
  fx.reach = headBox.size().x / 1.6f;  // fitColliders makes the head box 1.6 reaches wide
  Vec3 fists = animal.find("Fists")->transform().localPosition();
  Vec3 mouth = animal.find("Mouth")->transform().localPosition();
  fx.ground = {0, 0.02f, fists.z};
  fx.chest = {0, mouth.y * 0.7f, fists.z};
  fx.mouth = mouth;
  if (kind == keys::Kind::Gorilla) {
    fx.attack1 = S::Burst;       // punch
    fx.attack = S::DustRing;     // smash
    fx.attack2 = S::ShockRing;   // slam
  } else {
    fx.attack1 = S::Streak;      // strike
    fx.attack = S::Bite;         // bite
    fx.attack2 = S::Whip;        // whip
  }
}

/// Grows lo and hi by the meshes under `part`, in the frame whose world matrix inverts to `fromWorld`.
void growBounds(GameObject& part, const engine::Mat4& fromWorld, Vec3& lo, Vec3& hi) {
  if (auto* r = part.getComponent<engine::MeshRenderer>())
    if (const engine::Mesh* m = r->resolve()) {
      engine::Mat4 toRoot = fromWorld * part.transform().localToWorld();
      for (Vec3 p : {m->boundsMin, m->boundsMax, Vec3{m->boundsMin.x, m->boundsMax.y, m->boundsMin.z},
                     Vec3{m->boundsMax.x, m->boundsMin.y, m->boundsMax.z}}) {
        Vec3 q = toRoot.transformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
    }
  for (GameObject* child : part.children()) growBounds(*child, fromWorld, lo, hi);
}

AnimalKind animationKind(keys::Kind kind) {
  switch (kind) {
    case keys::Kind::Gorilla: return AnimalKind::Gorilla;
    case keys::Kind::Snake: return AnimalKind::Snake;
    case keys::Kind::Dino: break;
  }
  return AnimalKind::Dinosaur;
}

GameObject& makeModel(GameObject& parent, keys::Kind kind, int index) {
  switch (kind) {
    case keys::Kind::Gorilla: return makeGorillaModel(parent, index);
    case keys::Kind::Snake: return makeSnakeModel(parent, index);
    case keys::Kind::Dino: break;
  }
  GameObject& model = makeDinosaurModel(parent, index);
  model.transform().setLocalScale({kDinosaurInLevel, kDinosaurInLevel, kDinosaurInLevel});
  return model;
}

/// The disc that stands in for the animal's shadow where the quality draws none, as wide and
/// long as the model.
void addBlobShadow(GameObject& animal) {
  engine::MeshLibrary& library = engine::MeshLibrary::global();
  if (!library.contains("shadow.blob"))
    library.define("shadow.blob", [] {
      engine::MeshBuilder b("shadow.blob");
      std::vector<Vec3> rim;
      constexpr int kSides = 20;
      for (int i = 0; i < kSides; ++i) {
        float a = engine::kPi * 2 * static_cast<float>(i) / kSides;
        rim.push_back({std::cos(a), 0, -std::sin(a)});
      }
      b.polygon(rim, Vec3::up(), {0.05f, 0.05f, 0.08f, 1});
      return b.build();
    });
  Vec3 lo, hi;
  if (!modelBounds(animal, lo, hi)) return;
  GameObject& disc = animal.world().createObject("BlobShadow", &animal);
  disc.transform().setLocalPosition({(lo.x + hi.x) / 2, 0, (lo.z + hi.z) / 2});
  disc.transform().setLocalScale({(hi.x - lo.x) * 0.55f, 1, (hi.z - lo.z) * 0.55f});
  auto& mesh = disc.addComponent<engine::MeshRenderer>("shadow.blob");
  mesh.castShadows = false;
  mesh.tint = {1, 1, 1, 0.45f};
  disc.setActive(false);
  animal.addComponent<engine::BlobShadow>().blob = &disc;
}

/// The flame a dinosaur breathes, under its fire effect object at the mouth: it reaches past the
/// head's striking box by twice its depth.
void addBreathFlame(GameObject& fireFx, const engine::BoxCollider& headBox, const char* meshName) {
  constexpr float kFlameLength = 3.0f;  // metres the breath mesh reaches along +z at scale 1
  float far = headBox.transform().localPosition().z + headBox.center().z + headBox.size().z * 0.5f;
  float reach = std::max(3 * (far - fireFx.transform().localPosition().z), 1.0f);
  float scale = reach / kFlameLength;
  GameObject& flame = fireFx.world().createObject("Flame", &fireFx);
  flame.transform().setLocalScale({scale * 0.7f, scale * 0.7f, scale});
  flame.addComponent<engine::MeshRenderer>(meshName).castShadows = false;
  flame.setActive(false);
  fireFx.addComponent<BreathFlame>().flame = &flame;
}

/// Sizes the body, head and tail colliders to the model's bounds.
void fitColliders(GameObject& animal, engine::CapsuleCollider& capsule, engine::BoxCollider& headBox,
                  engine::BoxCollider& tailBox, bool headToTheGround) {
  Vec3 lo, hi;
  if (!modelBounds(animal, lo, hi)) {  // a model without meshes
    lo = {-1, 0, -1};
    hi = {1, 2, 1};
  }
  Vec3 size = hi - lo;
  // The body: a capsule lying along the animal, as wide as it is; the head strikes ahead of it
  // and the tail sweeps behind it.
  float radius = std::clamp(0.5f * std::min(size.x, size.y), 0.4f, 1.2f);
  capsule.setRadius(radius);
  capsule.setHeight(std::max(size.z, 2 * radius));
  capsule.setCenter({0, radius + kFeetSink, (lo.z + hi.z) * 0.5f});
  float reach = std::max(1.0f, size.y * 0.5f);
  float headHeight = std::max(size.y * 0.5f, reach * 0.5f + 0.1f);  // clear of the ground
  // A dinosaur's head box reaches down to just above the ground: grown, it carries its head
  // higher than a bus's roof and would strike nothing low in front of it.
  float headTop = headHeight + reach * 0.5f, headBottom = headHeight - reach * 0.5f;
  if (headToTheGround) headBottom = std::min(headBottom, 0.2f);
  headBox.gameObject().transform().setLocalPosition({0, (headTop + headBottom) * 0.5f, hi.z});
  headBox.setSize({reach * 1.6f, headTop - headBottom, reach * 1.6f});
  tailBox.gameObject().transform().setLocalPosition({0, radius, lo.z});
  tailBox.setSize({radius, radius, radius * 2});
  if (GameObject* mouth = animal.find("Mouth")) mouth->transform().setLocalPosition({0, size.y * 0.6f, hi.z});
  if (GameObject* fists = animal.find("Fists")) fists->transform().setLocalPosition({0, 0, hi.z + 1});
}

}  // namespace

bool modelBounds(GameObject& root, Vec3& lo, Vec3& hi) {
  lo = {1e9f, 1e9f, 1e9f};
  hi = {-1e9f, -1e9f, -1e9f};
  growBounds(root, root.transform().localToWorld().inverse(), lo, hi);
  return lo.x <= hi.x;
}

std::optional<std::string> loadAnimalEffects(engine::World& world) {
  defineEffectMeshes();
  defineBlastMeshes();
  engine::SceneFileLoad load = engine::loadSceneFile(world, engine::assetPath(kAnimalEffectsFile));
  if (!load.ok()) return load.error->line();
  return std::nullopt;
}

DressedAnimal dressAnimal(GameObject& animal, keys::Kind kind, int index) {
  auto missing = [&animal](const std::string& what) {
    return DressedAnimal{nullptr, "the object " + animal.name + " lacks " + what};
  };
  const AnimalEntry* entry = animalAt(kind, index);
  if (!entry) entry = animalAt(kind, 0);
  if (!entry) return {nullptr, "the animal catalogue has no animals of this kind"};
  auto* controller = animal.getComponent<DinoController>();
  auto* capsule = animal.getComponent<engine::CapsuleCollider>();
  auto* body = animal.getComponent<engine::Rigidbody>();
  auto* animator = animal.getComponent<engine::Animator>();
  if (!controller || !capsule || !body || !animator)
    return missing("a part of the animal (CapsuleCollider, Rigidbody, Animator, DinoController)");
  GameObject* head = animal.find("Head");
  GameObject* tail = animal.find("Tail");
  auto* headBox = head ? head->getComponent<engine::BoxCollider>() : nullptr;
  auto* tailBox = tail ? tail->getComponent<engine::BoxCollider>() : nullptr;
  if (!headBox || !tailBox) return missing("Head or Tail with a BoxCollider");
  if (!animal.find("Mouth") || !animal.find("Fists") || !animal.find("FireFx")) return missing("Mouth, Fists or FireFx");
  GameObject* effect = engine::sceneTemplates(animal.world()).find(entry->effect);
  if (!effect) return {nullptr, std::string(kAnimalEffectsFile) + ": no template " + entry->effect + " for " + entry->name};

  defineMeshes();
  makeModel(animal, kind, entry->model);
  fitColliders(animal, *capsule, *headBox, *tailBox, kind == keys::Kind::Dino);
  addBlobShadow(animal);
  animal.find("FireFx")->transform().setLocalPosition(animal.find("Mouth")->transform().localPosition());
  if (kind == keys::Kind::Dino)
    addBreathFlame(*animal.find("FireFx"), *headBox, entry->effect == "FrostBreath" ? "effect.frost" : "effect.fire");
  else
    addAttackFx(animal, kind, *headBox);
  animal.transform().setLocalPosition({0, 0.01f - kFeetSink, 0});  // the collider just clear of the ground
  body->mass = entry->mass;
  animator->setController(animalController(animationKind(kind)));
  controller->MaxSpeed = entry->maxSpeed;
  controller->Delay = entry->delay;
  controller->m_JumpUp = entry->jumpUp;
  controller->m_JumpAhead = entry->jumpAhead;
  controller->Fire = effect;
  return {controller, {}};
}

}  // namespace content
