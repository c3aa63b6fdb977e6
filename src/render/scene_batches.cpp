#include "render/scene_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/mesh_renderer.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

/// Metres a box must lie past a plane to count as outside: far more than the rounding of the
/// plane distances of a city's coordinates, so a box is never dropped that a sphere in it reaches.
constexpr float kBoxMargin = 0.05f;
constexpr float kLongestSweep = 400;  // metres: a sun at the horizon would sweep shadows for ever

}  // namespace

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
  float down = std::max(-r.lightDir.y, 0.01f);
  float length = std::min(std::max(center.y + radius - r.groundY, 0.0f) / down, kLongestSweep);
  return r.volume.intersectsSphere(center + r.lightDir * (length * 0.5f), radius + length * 0.5f);
}

Frustum::Overlap Frustum::classifyBox(Vec3 min, Vec3 max, float margin) const {
  bool across = false;
  for (const auto& p : planes) {
    // The box's corner furthest along the plane's normal, and the nearest one.
    float far = p[0] * (p[0] >= 0 ? max.x : min.x) + p[1] * (p[1] >= 0 ? max.y : min.y) + p[2] * (p[2] >= 0 ? max.z : min.z) + p[3];
    if (far < -margin) return Overlap::Outside;
    float near = p[0] * (p[0] >= 0 ? min.x : max.x) + p[1] * (p[1] >= 0 ? min.y : max.y) + p[2] * (p[2] >= 0 ? min.z : max.z) + p[3];
    if (near < margin) across = true;
  }
  return across ? Overlap::Partly : Overlap::Inside;
}

bool BatchGatherer::shadowMayReach(Vec3 min, Vec3 max) const {
  if (!receivers_) return true;
  const Receivers& r = *receivers_;
  // Every member's test sphere (see shadowReaches) has its centre in the box moved up to half the
  // longest sweep along the light, and a radius at most half that sweep more than its own.
  float down = std::max(-r.lightDir.y, 0.01f);
  float half = std::min(std::max(max.y - r.groundY, 0.0f) / down, kLongestSweep) * 0.5f;
  Vec3 shift = r.lightDir * half;
  Vec3 lo{std::min(min.x, min.x + shift.x) - half, std::min(min.y, min.y + shift.y) - half, std::min(min.z, min.z + shift.z) - half};
  Vec3 hi{std::max(max.x, max.x + shift.x) + half, std::max(max.y, max.y + shift.y) + half, std::max(max.z, max.z + shift.z) + half};
  return r.volume.classifyBox(lo, hi, kBoxMargin) != Frustum::Overlap::Outside;
}

void BatchGatherer::testEntry(const engine::DrawMember& m, const Frustum& view, const Frustum* shadow,
                              Frustum::Overlap inView, Frustum::Overlap inShadow) {
  using Overlap = Frustum::Overlap;
  // The index's own copy of the sphere first: the renderer itself is read only for what passes.
  auto tests = [&](Vec3 center, float radius, Overlap v, Overlap s, bool& seen, bool& mayCast) {
    seen = v == Overlap::Inside || (v == Overlap::Partly && view.intersectsSphere(center, radius));
    mayCast = s != Overlap::Outside && (s == Overlap::Inside || shadow->intersectsSphere(center, radius)) &&
              shadowReaches(center, radius);
  };
  bool seen = false, mayCast = false;
  tests(m.center, m.radius, inView, inShadow, seen, mayCast);
  if (!seen && !mayCast) return;
  const uint32_t index = m.entry;
  const engine::DrawEntry& e = index_->entries()[index];
  engine::MeshRenderer* r = e.renderer;
  if (r->mesh.get() != e.mesh) {
    // The mesh was swapped while live: test this frame with the new one's sphere, and let the
    // index take it in at its next refresh.
    index_->recheck(index);
    const engine::Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) return;
    const Mat4& w = e.world;
    Vec3 center = w.transformPoint(mesh->boundsCenter());
    float sx = Vec3{w.m[0], w.m[1], w.m[2]}.length();
    float sy = Vec3{w.m[4], w.m[5], w.m[6]}.length();
    float sz = Vec3{w.m[8], w.m[9], w.m[10]}.length();
    tests(center, mesh->boundsRadius() * std::max({sx, sy, sz}), Overlap::Partly,
          shadow ? Overlap::Partly : Overlap::Outside, seen, mayCast);
  }
  if (seen) {
    view_.seen.push_back({e.order, index});
    ++seen_;
  }
  if (mayCast && r->castShadows && r->tint.a >= 0.999f) shadow_.seen.push_back({e.order, index});
}

void BatchGatherer::lay(Pass& pass, bool shadowPass, std::vector<InstanceData>& instances, std::vector<DrawBatch>& out) {
  std::sort(pass.seen.begin(), pass.seen.end());
  pass.used.clear();
  const std::vector<engine::DrawEntry>& entries = index_->entries();
  const engine::Mesh* lastMesh = nullptr;
  bool lastTransparent = false;
  uint32_t last = 0;
  for (const Seen& s : pass.seen) {
    engine::MeshRenderer* r = entries[s.entry].renderer;
    const std::shared_ptr<const engine::Mesh>& mesh = r->mesh;
    bool transparent = !shadowPass && r->tint.a < 0.999f;
    if (mesh.get() != lastMesh || transparent != lastTransparent || pass.used.empty()) {
      auto [it, made] = pass.groupByKey.try_emplace(Key{mesh.get(), transparent}, static_cast<uint32_t>(pass.groups.size()));
      if (made) pass.groups.emplace_back().transparent = transparent;
      last = it->second;
      lastMesh = mesh.get();
      lastTransparent = transparent;
    }
    Group& g = pass.groups[last];
    if (g.frame != frame_) {
      g.frame = frame_;
      g.members.clear();
      if (g.keep != mesh) g.keep = mesh;
      pass.used.push_back(last);
    }
    g.members.push_back(s.entry);
  }
  // Opaque batches first, each kind in the order it was first met.
  for (int transparentRound = 0; transparentRound < 2; ++transparentRound) {
    for (uint32_t gi : pass.used) {
      Group& g = pass.groups[gi];
      if (g.transparent != (transparentRound == 1)) continue;
      DrawBatch& b = out.emplace_back();
      b.mesh = g.keep.get();
      b.keep = g.keep;
      b.transparent = g.transparent;
      b.first = static_cast<uint32_t>(instances.size());
      b.count = static_cast<uint32_t>(g.members.size());
      for (uint32_t i : g.members) {
        const engine::DrawEntry& e = entries[i];
        InstanceData& d = instances.emplace_back();
        std::memcpy(d.model, e.world.m, sizeof d.model);
        const engine::Color& tint = e.renderer->tint;
        d.tint[0] = tint.r;
        d.tint[1] = tint.g;
        d.tint[2] = tint.b;
        d.tint[3] = tint.a;
        d.fade = shadowPass ? 0.0f : e.renderer->fade;  // a faded building still casts its shadow
      }
    }
  }
  // Meshes not drawn this frame are let go.
  for (Group& g : pass.groups)
    if (g.frame != frame_ && g.keep) g.keep.reset();
}

void BatchGatherer::gather(engine::World& world, const Frustum& view, const Frustum* shadow, FrameBatches& out) {
  using Overlap = Frustum::Overlap;
  out.instances.clear();
  out.view.clear();
  out.shadow.clear();
  out.stats = {};
  ++frame_;
  seen_ = 0;
  view_.seen.clear();
  shadow_.seen.clear();
  // Group tables only grow as meshes come and go; start them afresh once they hold many dead ones.
  constexpr size_t kMostGroups = 4096;
  for (Pass* p : {&view_, &shadow_})
    if (p->groups.size() > kMostGroups) {
      p->groups.clear();
      p->groupByKey.clear();
    }
  index_ = &engine::DrawIndex::of(world);
  index_->refresh();

  const Overlap shadowAll = shadow ? Overlap::Partly : Overlap::Outside;
  for (const engine::DrawMember& m : index_->loose()) testEntry(m, view, shadow, Overlap::Partly, shadowAll);
  for (const engine::DrawCell& c : index_->cells()) {
    if (c.members.empty()) continue;
    Overlap inView = view.classifyBox(c.min, c.max, kBoxMargin);
    Overlap inShadow = Overlap::Outside;
    if (shadow) {
      inShadow = shadow->classifyBox(c.min, c.max, kBoxMargin);
      if (inShadow != Overlap::Outside && !shadowMayReach(c.min, c.max)) inShadow = Overlap::Outside;
    }
    if (inView == Overlap::Outside && inShadow == Overlap::Outside) continue;
    for (const engine::DrawMember& m : c.members) testEntry(m, view, shadow, inView, inShadow);
  }

  out.stats.renderers = static_cast<uint32_t>(index_->drawable());
  out.stats.culled = out.stats.renderers - std::min(seen_, out.stats.renderers);
  lay(view_, false, out.instances, out.view);
  lay(shadow_, true, out.instances, out.shadow);
  index_ = nullptr;
}

}  // namespace render
