#include "render/scene_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/mesh_renderer.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Each plane is the fourth row of the matrix plus or minus one of the others.
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    int row = i / 2;
    float sign = i % 2 ? -1.0f : 1.0f;
    float* p = f.planes[i];
    for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(row, c);
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 0)
      for (int c = 0; c < 4; ++c) p[c] /= len;
  }
  return f;
}

bool Frustum::intersectsSphere(Vec3 c, float r) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

void BatchGatherer::setShadowReceivers(const Frustum& receivers, Vec3 lightDir, float groundY) {
  receivers_ = Receivers{receivers, lightDir.normalized(), groundY};
}

bool BatchGatherer::shadowReaches(Vec3 center, float radius) const {
  if (!receivers_) return true;
  const Receivers& r = *receivers_;
  // The shadow is the sphere swept along the light down to the ground: test the sphere around
  // that sweep. Tight for props; loose but safe for tall buildings. A sun at the horizon would
  // sweep for ever: its length is capped.
  constexpr float kLongestSweep = 400;  // metres
  float down = std::max(-r.lightDir.y, 0.01f);
  float length = std::min(std::max(center.y + radius - r.groundY, 0.0f) / down, kLongestSweep);
  return r.volume.intersectsSphere(center + r.lightDir * (length * 0.5f), radius + length * 0.5f);
}

void BatchGatherer::add(GroupMap& groups, uint64_t& order, const std::shared_ptr<const engine::Mesh>& mesh,
                        bool transparent, const Mat4& model, engine::Color tint, float fade) {
  Group& g = groups[Key{mesh.get(), transparent}];
  if (g.instances.empty()) {
    g.mesh = mesh.get();
    g.transparent = transparent;
    g.order = order++;
    if (g.keep != mesh) g.keep = mesh;
  }
  InstanceData& d = g.instances.emplace_back();
  std::memcpy(d.model, model.m, sizeof d.model);
  d.tint[0] = tint.r;
  d.tint[1] = tint.g;
  d.tint[2] = tint.b;
  d.tint[3] = tint.a;
  d.fade = fade;
}

void BatchGatherer::visit(engine::GameObject& object, const Frustum& view, const Frustum* shadow, GatherStats& stats) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  // The transform's cached world matrix, taken once the object turns out to draw something: most
  // objects (groups, bones, markers) draw nothing.
  Mat4 world;
  bool haveWorld = false;
  for (const auto& c : object.components()) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(c.get());
    if (!r || !r->enabled()) continue;
    const std::shared_ptr<const engine::Mesh>& mesh = r->shared();
    if (!mesh || mesh->indices.empty()) continue;
    ++stats.renderers;
    if (!haveWorld) {
      world = object.transform().localToWorld();
      haveWorld = true;
    }
    // The bounding sphere in world space: the mesh's, moved and grown by the largest axis scale.
    Vec3 center = world.transformPoint(mesh->boundsCenter());
    float sx = Vec3{world.m[0], world.m[1], world.m[2]}.length();
    float sy = Vec3{world.m[4], world.m[5], world.m[6]}.length();
    float sz = Vec3{world.m[8], world.m[9], world.m[10]}.length();
    float radius = mesh->boundsRadius() * std::max({sx, sy, sz});
    bool transparent = r->tint.a < 0.999f;
    if (view.intersectsSphere(center, radius)) add(viewGroups_, viewOrder_, mesh, transparent, world, r->tint, r->fade);
    else ++stats.culled;
    if (shadow && r->castShadows && !transparent && shadow->intersectsSphere(center, radius) &&
        shadowReaches(center, radius))
      add(shadowGroups_, shadowOrder_, mesh, false, world, r->tint, 0);  // a faded building still casts
  }
  for (engine::GameObject* child : object.children()) visit(*child, view, shadow, stats);
}

void BatchGatherer::flatten(GroupMap& groups, std::vector<InstanceData>& instances, std::vector<DrawBatch>& out) {
  std::vector<Group*> used;
  for (auto it = groups.begin(); it != groups.end();) {
    if (it->second.instances.empty()) {
      it = groups.erase(it);  // not drawn this frame: let the mesh go
      continue;
    }
    used.push_back(&it->second);
    ++it;
  }
  std::sort(used.begin(), used.end(), [](const Group* a, const Group* b) {
    if (a->transparent != b->transparent) return !a->transparent;
    return a->order < b->order;
  });
  for (Group* g : used) {
    DrawBatch b;
    b.mesh = g->mesh;
    b.keep = g->keep;
    b.transparent = g->transparent;
    b.first = static_cast<uint32_t>(instances.size());
    b.count = static_cast<uint32_t>(g->instances.size());
    instances.insert(instances.end(), g->instances.begin(), g->instances.end());
    g->instances.clear();
    out.push_back(std::move(b));
  }
}

void BatchGatherer::gather(engine::World& world, const Frustum& view, const Frustum* shadow, FrameBatches& out) {
  out.instances.clear();
  out.view.clear();
  out.shadow.clear();
  out.stats = {};
  viewOrder_ = shadowOrder_ = 0;
  for (engine::GameObject* root : world.roots()) visit(*root, view, shadow, out.stats);
  flatten(viewGroups_, out.instances, out.view);
  flatten(shadowGroups_, out.instances, out.shadow);
}

}  // namespace render
