#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

// The world's live mesh renderers, cameras and lights, kept as they change instead of found by
// walking the hierarchy each frame. Renderers are binned by their bounding spheres into a grid of
// cells on the ground plane, so that a view tests a few hundred cells instead of every object.
// Nothing here moves a renderer between cells unless its transform moved: a city at rest costs
// only the cell tests.
namespace engine {

class Camera;
class Light;
struct Mesh;
class MeshRenderer;

/// One live renderer with its world pose and bounding sphere as last read.
struct DrawEntry {
  MeshRenderer* renderer = nullptr;  // null: a free slot
  const Mesh* mesh = nullptr;        // the mesh the bounds were taken from; null or empty: draws nothing
  Mat4 world;                        // the object's local-to-world matrix
  Vec3 center;                       // world bounding sphere
  float radius = 0;
  uint64_t order = 0;  // first registration; draws keep this order, which for scene content is the hierarchy's
  int32_t cell = -1;   // its cell, or kLoose, or -1 while it draws nothing
  uint32_t slot = 0;   // its place in the cell's members, or in the loose list
};

/// An entry as its cell lists it: the sphere and order kept beside the index, so that testing a
/// cell reads its own list front to back and touches an entry only once it passes.
struct DrawMember {
  uint32_t entry = 0;
  Vec3 center;
  float radius = 0;
  uint64_t order = 0;
};

/// A square of the ground and the box that holds the spheres of its members.
struct DrawCell {
  Vec3 min, max;  // holds every member's sphere; never smaller, at times larger
  std::vector<DrawMember> members;
  bool refit = false;             // a member left: the box may shrink at the next refresh
};

/// The index of one world. Made on first use; renderers, cameras and lights join it while they
/// are live (enabled on an active object).
class DrawIndex : public System {
 public:
  static constexpr float kCellSize = 32;  // metres, along x and z
  static constexpr int32_t kLoose = -2;   // cell of an entry too large for any cell: tested alone

  /// The world's index, made when there is none yet.
  static DrawIndex& of(World& world);

  void add(MeshRenderer& renderer);
  void remove(MeshRenderer& renderer);
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(Light& light);
  void remove(Light& light);

  /// Takes in what was added, moved or given a new mesh since the last refresh: poses, spheres
  /// and cells are up to date afterwards. Call before reading entries or cells.
  void refresh();
  /// Reads this entry's renderer again at the next refresh (its mesh was swapped while live).
  void recheck(uint32_t entry) { dirty_.push_back(entry); }

  const std::vector<DrawEntry>& entries() const { return entries_; }
  const std::vector<DrawCell>& cells() const { return cells_; }
  /// Entries larger than a cell (the ground, long roads): their own sphere is their only test.
  const std::vector<DrawMember>& loose() const { return loose_; }
  /// Live renderers with a mesh that draws something.
  size_t drawable() const { return drawable_; }

  /// Live cameras and lights, in the order they became live.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

 private:
  void read(uint32_t index);
  void place(uint32_t index);
  void unplace(uint32_t index);
  void refitCell(DrawCell& cell);
  int32_t cellAt(Vec3 point);
  void watch(Transform& t);
  void unwatch(Transform& t);

  std::vector<DrawEntry> entries_;
  std::vector<uint32_t> free_;   // free entry slots
  std::vector<uint32_t> dirty_;  // entries to read again at the next refresh
  std::vector<DrawCell> cells_;
  std::unordered_map<uint64_t, int32_t> cellByKey_;  // packed grid coordinates to cell
  std::vector<DrawMember> loose_;
  std::vector<uint32_t> meshless_;  // entries with no mesh yet (a name not in the library)
  size_t drawable_ = 0;
  uint64_t nextOrder_ = 1;
  TransformWatch moves_;
  std::unordered_map<const Transform*, int> watchers_;  // how many live renderers sit on each transform
  std::vector<Transform*> moved_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};

}  // namespace engine
