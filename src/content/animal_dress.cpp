/*
 * Fits a bare animal frame to a kind: it hangs the kind's model on the frame, measures the meshes,
 * and sizes and places the colliders and attack points from those bounds. A KindData carries the
 * figures and the model builder from kindData to dressAnimal, which puts them on the body and the
 * controller. The measuring must come after the model is made and before the root is moved,
 * because the bounds are taken in world space.
 */
#include "content/animal_dress.h"

#include <algorithm>

#include "animal/DinoController.h"
#include "content/meshes.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/animator.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

// The selection index is copied at the call, so a KindData kept across a later choice still holds
// the old one. A value outside the enum gets the dinosaur's settings.
KindData kindData(AnimalKind kind) {
  switch (kind) {
    case AnimalKind::Gorilla:
      return {"GORILLA", 10, Gorilla_Selection_ZR::playerSelectionIndex, 7, 300, 0.8f, makeGorillaModel};
    case AnimalKind::Snake:
      return {"SNAKE", 10, Snake_Selection_ZR::playerSelectionIndex, 6, 200, 0.7f, makeSnakeModel};
    case AnimalKind::Dinosaur:
      break;
  }
  return {"DINOSAUR", 12, Dino_Selection_ZR::playerSelectionIndex, 8, 800, 1.0f, makeDinosaurModel};
}

void defineEffectMeshes() {
  engine::MeshLibrary& library = engine::MeshLibrary::global();
  // The flame stands for both meshes: once it is defined, neither is defined here again.
  if (library.contains("sandbox.flame")) return;
  library.define("sandbox.flame", [] {
    engine::MeshBuilder b("sandbox.flame");
    b.ball({0, 0, 1.5f}, 0.7f, engine::rgb(0xff7a1a), {1, 1, 2.2f});
    return b.build();
  });
  library.define("sandbox.shockwave", [] {
    engine::MeshBuilder b("sandbox.shockwave");
    b.cylinder({0, 0.05f, 0}, 3, 0.1f, 16, engine::rgb(0xfff1a8));
    return b.build();
  });
}

namespace {

/// The bounds of a model's meshes in its root's frame (the root standing at the origin, unturned).
void modelBounds(GameObject& part, Vec3& lo, Vec3& hi) {
  if (auto* r = part.getComponent<engine::MeshRenderer>())
    if (const engine::Mesh* m = r->resolve()) {
      engine::Mat4 toRoot = part.transform().localToWorld();
      for (Vec3 p : {m->boundsMin, m->boundsMax, Vec3{m->boundsMin.x, m->boundsMax.y, m->boundsMin.z},
                     Vec3{m->boundsMax.x, m->boundsMin.y, m->boundsMax.z}}) {
        Vec3 q = toRoot.transformPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
    }
  for (GameObject* child : part.children()) modelBounds(*child, lo, hi);
}

}  // namespace

// `kind` picks only the animation controller, while the model and figures come from `data`, so
// both must describe the same animal. `modelIndex` is used as given; data.selected is not read.
DinoController* dressAnimal(GameObject& animal, AnimalKind kind, const KindData& data, int modelIndex) {
  auto* controller = animal.getComponent<DinoController>();
  auto* capsule = animal.getComponent<engine::CapsuleCollider>();
  auto* body = animal.getComponent<engine::Rigidbody>();
  auto* animator = animal.getComponent<engine::Animator>();
  GameObject* head = animal.find("Head");
  GameObject* tail = animal.find("Tail");
  GameObject* mouth = animal.find("Mouth");
  GameObject* fists = animal.find("Fists");
  GameObject* fireFx = animal.find("FireFx");
  // Both null returns come before the first change, so an incomplete frame is left as it was.
  if (!controller || !capsule || !body || !animator || !head || !tail || !mouth || !fists || !fireFx) return nullptr;
  auto* headBox = head->getComponent<engine::BoxCollider>();
  auto* tailBox = tail->getComponent<engine::BoxCollider>();
  if (!headBox || !tailBox) return nullptr;

  data.model(animal, modelIndex);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  modelBounds(animal, lo, hi);
  // The bounds start inside out and modelBounds only widens them, so they are still crossed when
  // no mesh was found.
  if (lo.x > hi.x) {  // a model without meshes
    lo = {-1, 0, -1};
    hi = {1, 2, 1};
  }
  Vec3 size = hi - lo;

  // The body: a capsule lying along the animal, as wide as it is; the head strikes ahead of it
  // and the tail sweeps behind it.
  float radius = std::clamp(0.5f * std::min(size.x, size.y), 0.4f, 1.2f);
  capsule->setRadius(radius);
  capsule->setHeight(std::max(size.z, 2 * radius));
  capsule->setCenter({0, radius + kFeetSink, (lo.z + hi.z) * 0.5f});
  float reach = std::max(1.0f, size.y * 0.5f);
  // For a model 1 m high, reach is 1 and the second term wins: the centre sits at 0.6, so a box
  // reaching 0.5 down ends 0.1 above the pivot.
  float headHeight = std::max(size.y * 0.5f, reach * 0.5f + 0.1f);  // clear of the ground
  head->transform().setLocalPosition({0, headHeight, hi.z});
  headBox->setSize({reach * 1.6f, reach, reach * 1.6f});
  tail->transform().setLocalPosition({0, radius, lo.z});
  tailBox->setSize({radius, radius, radius * 2});
  mouth->transform().setLocalPosition({0, size.y * 0.6f, hi.z});
  fists->transform().setLocalPosition({0, 0, hi.z + 1});
  fireFx->transform().setLocalPosition(mouth->transform().localPosition());

  // The capsule's underside is kFeetSink (0.03) above the pivot and the pivot goes to -0.02, which
  // leaves the capsule 0.01 above the parent's origin.
  animal.transform().setLocalPosition({0, 0.01f - kFeetSink, 0});  // the collider just clear of the ground
  body->mass = data.mass;
  animator->setController(animalController(kind));
  controller->MaxSpeed = data.maxSpeed;
  controller->Delay = data.delay;
  return controller;
}

}  // namespace content
