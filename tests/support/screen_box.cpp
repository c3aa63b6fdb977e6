/*
 * Projects the corners of the mesh boxes in an object tree to screen pixels and grows one
 * rectangle around them. The root counts even when inactive; an inactive child is skipped with its
 * whole subtree.
 */
#include "support/screen_box.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/mesh_renderer.h"

namespace testing_support {

ScreenBox screenBox(engine::GameObject& model, const engine::Camera& camera, float width, float height) {
  engine::Mat4 clip = camera.projection(width / height) * camera.view();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  ScreenBox box;
  std::vector<engine::GameObject*> parts{&model};
  while (!parts.empty()) {
    engine::GameObject* o = parts.back();
    parts.pop_back();
    // Children are queued before the mesh check below, so a node without a mesh still passes on
    // its subtree.
    for (engine::GameObject* child : o->children())
      if (child->activeSelf()) parts.push_back(child);
    auto* renderer = o->getComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = renderer && renderer->enabled() ? renderer->resolve() : nullptr;
    if (!mesh) continue;
    engine::Mat4 toClip = clip * o->transform().localToWorld();
    // The bits of c choose max or min per axis: 5 gives max x, min y, max z.
    for (int c = 0; c < 8; ++c) {
      engine::Vec3 p{c & 1 ? mesh->boundsMax.x : mesh->boundsMin.x, c & 2 ? mesh->boundsMax.y : mesh->boundsMin.y,
                     c & 4 ? mesh->boundsMax.z : mesh->boundsMin.z};
      float cx = toClip.at(0, 0) * p.x + toClip.at(0, 1) * p.y + toClip.at(0, 2) * p.z + toClip.at(0, 3);
      float cy = toClip.at(1, 0) * p.x + toClip.at(1, 1) * p.y + toClip.at(1, 2) * p.z + toClip.at(1, 3);
      float w = toClip.at(3, 0) * p.x + toClip.at(3, 1) * p.y + toClip.at(3, 2) * p.z + toClip.at(3, 3);
      // Dividing by a zero or negative w would blow up or mirror the point.
      if (w <= camera.nearClip) {
        box.anyBehind = true;
        continue;
      }
      // Clip y points up, screen y down: cy / w = 0.5 at height 720 gives 180.
      float sx = (cx / w * 0.5f + 0.5f) * width, sy = (0.5f - cy / w * 0.5f) * height;
      x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
      box.anyInFront = true;
    }
  }
  if (box.anyInFront) box.bounds = {x0, y0, x1 - x0, y1 - y0};
  return box;
}

}  // namespace testing_support
