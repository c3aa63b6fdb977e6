/*
 * Enters cameras, lights and mesh renderers in the world's DrawIndex while they are enabled, and
 * picks the camera and the light of a scene. viewingCamera and sceneLight ask the index first and
 * walk the hierarchy only when there is no index or it leaves the choice open, since the walk
 * supplies the order that settles it. mainCamera goes straight to the walk. The walk takes in
 * active objects and enabled components only.
 */
#include "platform/graphics/camera.h"
#include "platform/core/class_info.h"
#include "platform/graphics/draw_index.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/core/world.h"

namespace engine {

Quat Camera::viewRotation() const {
  if (tilt == 0) return transform().rotation();
  // Multiplied on the right, the tilt turns about the camera's own right axis, whatever way the
  // object faces.
  return transform().rotation() * Quat::angleAxis(tilt, Vec3::right());
}

Vec3 Camera::eye() const { return transform().position() + shake; }

Mat4 Camera::view() const { return Mat4::view(eye(), viewRotation()); }

void Camera::onEnable() { DrawIndex::of(world()).add(*this); }
void Camera::onDisable() {
  if (auto* index = world().system<DrawIndex>()) index->remove(*this);
}
void Light::onEnable() { DrawIndex::of(world()).add(*this); }
void Light::onDisable() {
  if (auto* index = world().system<DrawIndex>()) index->remove(*this);
}
void MeshRenderer::onEnable() { DrawIndex::of(world()).add(*this); }
void MeshRenderer::onDisable() {
  if (auto* index = world().system<DrawIndex>()) index->remove(*this);
}

namespace {

bool isMain(const Camera& c) { return c.main || c.gameObject().tag == "MainCamera"; }

// Visits the objects that are active in the scene, skipping hidden subtrees whole (their
// objects are hidden too): the renderer looks for its camera and sun every frame.
template <class Fn>
void visitActive(GameObject& o, Fn& fn) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  fn(o);
  for (GameObject* child : o.children()) visitActive(*child, fn);
}

template <class Fn>
void forEachActive(const World& world, Fn fn) {
  for (GameObject* root : world.roots()) visitActive(*root, fn);
}

// `better` must be strict: an equal camera does not replace `best`, so the first in hierarchy
// order wins a tie.
template <class Pick>
Camera* pickCamera(const World& world, Pick better) {
  Camera* best = nullptr;
  forEachActive(world, [&](GameObject& o) {
    for (Camera* c : o.getComponents<Camera>())
      if (c->enabled() && (!best || better(*c, *best))) best = c;
  });
  return best;
}

}  // namespace

Camera* mainCamera(const World& world) {
  // With no main camera this still gives the first enabled one; null means that no active object
  // has an enabled camera.
  return pickCamera(world, [](const Camera& c, const Camera& best) { return isMain(c) && !isMain(best); });
}

Camera* viewingCamera(const World& world) {
  auto better = [](const Camera& c, const Camera& best) {
    if (c.depth != best.depth) return c.depth > best.depth;
    return isMain(c) && !isMain(best);
  };
  // The live cameras the draw index keeps; only a tie between two of them needs the hierarchy's
  // order, which the walk gives.
  if (auto* index = world.system<DrawIndex>()) {
    Camera* best = nullptr;
    bool tie = false;
    for (Camera* c : index->cameras()) {
      if (c->gameObject().isDestroyed()) continue;
      if (!best || better(*c, *best)) {
        best = c;
        tie = false;
      } else if (!better(*best, *c)) {
        // Neither camera beats the other. Depths 1, 1, 2 end without a tie, because the camera at
        // 2 clears the flag; depths 2, 2, 1 keep it and go on to the walk.
        tie = true;
      }
    }
    if (!tie) return best;
  }
  return pickCamera(world, better);
}

const Mesh* MeshRenderer::resolve() {
  if (mesh) return mesh.get();
  if (meshName.empty()) return nullptr;
  mesh = MeshLibrary::global().get(meshName);
  // The lookup is repeated on later calls while the mesh is missing, but a name is logged once
  // until a different one fails.
  if (!mesh && failedName_ != meshName) {
    failedName_ = meshName;
    world().log().write("render", "object '" + gameObject().path() + "': no mesh called '" + meshName + "'");
  }
  return mesh.get();
}

Vec3 Light::direction() const {
  Vec3 d = transform().forward();
  // A forward vector too short to normalise would give a meaningless direction, so the default sun
  // stands in.
  return d.sqrLength() > 1e-8f ? d.normalized() : defaultSunDirection();
}

Light* sceneLight(const World& world) {
  // One live light is the scene's; with more, the first in hierarchy order is.
  if (auto* index = world.system<DrawIndex>()) {
    Light* only = nullptr;
    int live = 0;
    for (Light* l : index->lights())
      if (!l->gameObject().isDestroyed()) {
        only = l;
        ++live;
      }
    // No live light gives null here, without a walk.
    if (live <= 1) return only;
  }
  Light* found = nullptr;
  forEachActive(world, [&](GameObject& o) {
    // The walk cannot be stopped from inside, so the objects after the first hit are passed over.
    if (found) return;
    for (Light* l : o.getComponents<Light>())
      if (l->enabled()) {
        found = l;
        return;
      }
  });
  return found;
}

namespace {

const Registration<Camera> kCamera([] {
  return ClassBuilder<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("main", &Camera::main)
      .field("sky", &Camera::sky)
      .field("fogDensity", &Camera::fogDensity)
      .field("tilt", &Camera::tilt)
      .build();
});
const Registration<MeshRenderer> kMeshRenderer([] {
  return ClassBuilder<MeshRenderer>("MeshRenderer")
      .field("meshName", &MeshRenderer::meshName)
      .names(NameKind::Mesh)
      .field("castShadows", &MeshRenderer::castShadows)
      .build();
});
const Registration<Light> kLight([] {
  return ClassBuilder<Light>("Light").field("intensity", &Light::intensity).field("shadows", &Light::shadows).build();
});

}  // namespace

}  // namespace engine
