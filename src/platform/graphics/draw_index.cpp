/*
 * Queues changes to draw entries and applies them together in refresh(). Adding a renderer only
 * claims an entry, watches its transform and queues the index; refresh() also queues entries whose
 * transforms moved and those without a mesh. For each, read() then either updates the sphere where
 * it is listed or moves the entry with unplace() and place(). An entry's cell and slot must agree
 * with the member lists, so the two change together. Cell boxes grow at once but shrink only at
 * the end of refresh().
 */
#include "platform/graphics/draw_index.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"

namespace engine {

namespace {

template <class T>
void eraseValue(std::vector<T*>& list, T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);  // keeps the order: the first live one is the first in the list
}

}  // namespace

DrawIndex& DrawIndex::of(World& world) {
  if (auto* index = world.system<DrawIndex>()) return *index;
  return world.addSystem(std::make_unique<DrawIndex>());
}

void DrawIndex::watch(Transform& t) {
  // Several renderers may share a transform: only the first starts the watch, and only the last to
  // leave ends it.
  if (watchers_[&t]++ == 0) moves_.add(t);
}

void DrawIndex::unwatch(Transform& t) {
  auto it = watchers_.find(&t);
  if (it == watchers_.end()) return;
  if (--it->second == 0) {
    moves_.remove(t);
    watchers_.erase(it);
  }
}

void DrawIndex::add(MeshRenderer& renderer) {
  DrawSlot& s = renderer.drawSlot_;
  if (s.entry >= 0) return;
  // The order stays with the renderer, so one that is removed and added again draws in its old
  // place. 0 means not numbered yet, which is why nextOrder_ starts at 1.
  if (s.order == 0) s.order = nextOrder_++;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  // Taken only now, since emplace_back may move the entries.
  DrawEntry& e = entries_[index];
  e = DrawEntry{};
  e.renderer = &renderer;
  e.order = s.order;
  s.entry = static_cast<int32_t>(index);
  watch(renderer.transform());
  // Read at the next refresh: during a scene build the pose may still change before drawing.
  dirty_.push_back(index);
}

void DrawIndex::remove(MeshRenderer& renderer) {
  DrawSlot& s = renderer.drawSlot_;
  if (s.entry < 0) return;
  auto index = static_cast<uint32_t>(s.entry);
  // Must come before the entry is cleared, as it needs the cell and slot. An index still queued in
  // dirty_ is harmless: read() skips an entry without a renderer, or reads the slot's new owner.
  unplace(index);
  entries_[index] = DrawEntry{};
  free_.push_back(index);
  s.entry = -1;
  unwatch(renderer.transform());
}

void DrawIndex::add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}
void DrawIndex::remove(Camera& camera) { eraseValue(cameras_, &camera); }
void DrawIndex::add(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}
void DrawIndex::remove(Light& light) { eraseValue(lights_, &light); }

int32_t DrawIndex::cellAt(Vec3 p) {
  auto gx = static_cast<int32_t>(std::floor(p.x / kCellSize));
  auto gz = static_cast<int32_t>(std::floor(p.z / kCellSize));
  // Going through uint32_t keeps a negative gz from filling the upper half with sign bits. At x =
  // -5, z = 40 the grid coordinates are -1 and 1, giving the key 0xffffffff00000001.
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(gx)) << 32) | static_cast<uint32_t>(gz);
  // Cells are not erased when they empty, so the positions stored here stay valid.
  auto [it, made] = cellByKey_.try_emplace(key, static_cast<int32_t>(cells_.size()));
  if (made) {
    DrawCell& c = cells_.emplace_back();
    // An inside-out box: the first sphere put in sets all its sides, and until then no sphere
    // passes for inside it.
    c.min = Vec3{1e30f, 1e30f, 1e30f};
    c.max = Vec3{-1e30f, -1e30f, -1e30f};
  }
  return it->second;
}

void DrawIndex::unplace(uint32_t index) {
  DrawEntry& e = entries_[index];
  // Also the state of an entry added but not yet read, which is in no list; the search then finds
  // nothing.
  if (e.cell == -1) {
    auto it = std::find(meshless_.begin(), meshless_.end(), index);
    if (it != meshless_.end()) {
      *it = meshless_.back();
      meshless_.pop_back();
    }
    return;
  }
  std::vector<DrawMember>& list = e.cell == kLoose ? loose_ : cells_[static_cast<size_t>(e.cell)].members;
  // Swap the last member into the gap and tell it its new place.
  list[e.slot] = list.back();
  // When the entry is itself the last member, this writes back its own slot and the pop removes
  // it.
  entries_[list[e.slot].entry].slot = e.slot;
  list.pop_back();
  if (e.cell >= 0) cells_[static_cast<size_t>(e.cell)].refit = true;
  --drawable_;
  e.cell = -1;
}

void DrawIndex::place(uint32_t index) {
  DrawEntry& e = entries_[index];
  if (!e.mesh) {
    e.cell = -1;
    meshless_.push_back(index);
    return;
  }
  ++drawable_;
  if (e.radius > kCellSize) {
    e.cell = kLoose;
    e.slot = static_cast<uint32_t>(loose_.size());
    loose_.push_back({index, e.center, e.radius, e.order});
    return;
  }
  e.cell = cellAt(e.center);
  // Fetched after cellAt(), which may add a cell and move the others in memory.
  DrawCell& c = cells_[static_cast<size_t>(e.cell)];
  e.slot = static_cast<uint32_t>(c.members.size());
  c.members.push_back({index, e.center, e.radius, e.order});
  Vec3 r{e.radius, e.radius, e.radius};
  c.min = Vec3{std::min(c.min.x, e.center.x - r.x), std::min(c.min.y, e.center.y - r.y), std::min(c.min.z, e.center.z - r.z)};
  c.max = Vec3{std::max(c.max.x, e.center.x + r.x), std::max(c.max.y, e.center.y + r.y), std::max(c.max.z, e.center.z + r.z)};
}

void DrawIndex::read(uint32_t index) {
  DrawEntry& e = entries_[index];
  if (!e.renderer) return;  // left since it was queued
  const std::shared_ptr<const Mesh>& mesh = e.renderer->shared();
  const Mesh* drawn = mesh && !mesh->indices.empty() ? mesh.get() : nullptr;
  Mat4 world = e.renderer->transform().localToWorld();
  Vec3 center;
  float radius = 0;
  if (drawn) {
    // The mesh's sphere, moved and grown by the largest axis scale.
    center = world.transformPoint(drawn->boundsCenter());
    // The lengths of the matrix's first three columns are the axis scales. With scales 1, 2 and 3,
    // a mesh radius of 0.5 becomes 1.5, which covers the mesh however it is turned.
    float sx = Vec3{world.m[0], world.m[1], world.m[2]}.length();
    float sy = Vec3{world.m[4], world.m[5], world.m[6]}.length();
    float sz = Vec3{world.m[8], world.m[9], world.m[10]}.length();
    radius = drawn->boundsRadius() * std::max({sx, sy, sz});
  }
  e.world = world;
  bool sameMesh = drawn == e.mesh && e.cell != -1;
  // A sphere that stays inside its cell's box keeps its place; else it moves to the cell it is in now.
  if (sameMesh && e.cell >= 0) {
    DrawCell& c = cells_[static_cast<size_t>(e.cell)];
    // Tested against the members' box, not the grid square, so an entry may stay listed after its
    // centre has left the square. With a box from x = 5 to 20, a sphere of radius 2 moving to x =
    // 11 spans 9 to 13 and stays, if y and z fit too.
    if (center.x - radius >= c.min.x && center.y - radius >= c.min.y && center.z - radius >= c.min.z &&
        center.x + radius <= c.max.x && center.y + radius <= c.max.y && center.z + radius <= c.max.z) {
      e.center = center;
      e.radius = radius;
      c.members[e.slot].center = center;
      c.members[e.slot].radius = radius;
      return;
    }
  }
  unplace(index);
  e.mesh = drawn;
  e.center = center;
  e.radius = radius;
  place(index);
}

void DrawIndex::refitCell(DrawCell& c) {
  c.refit = false;
  c.min = Vec3{1e30f, 1e30f, 1e30f};
  c.max = Vec3{-1e30f, -1e30f, -1e30f};
  for (const DrawMember& e : c.members) {
    c.min = Vec3{std::min(c.min.x, e.center.x - e.radius), std::min(c.min.y, e.center.y - e.radius),
                 std::min(c.min.z, e.center.z - e.radius)};
    c.max = Vec3{std::max(c.max.x, e.center.x + e.radius), std::max(c.max.y, e.center.y + e.radius),
                 std::max(c.max.z, e.center.z + e.radius)};
  }
}

void DrawIndex::refresh() {
  moves_.drain(moved_);
  for (Transform* t : moved_)
    for (const auto& c : t->gameObject().components())
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->drawSlot_.entry >= 0)
        dirty_.push_back(static_cast<uint32_t>(r->drawSlot_.entry));
  // A name the mesh library did not know may be known now.
  for (uint32_t i : meshless_) dirty_.push_back(i);
  // By index: reading a meshless entry may queue it again, which waits for the next refresh.
  size_t count = dirty_.size();
  for (size_t k = 0; k < count; ++k) read(dirty_[k]);
  dirty_.erase(dirty_.begin(), dirty_.begin() + static_cast<std::ptrdiff_t>(count));
  // Runs after all the reads, because those moving an entry out of a cell mark it for refitting.
  for (DrawCell& c : cells_)
    if (c.refit) refitCell(c);
}

}  // namespace engine
