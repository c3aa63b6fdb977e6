#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/graphics/mesh.h"
#include "platform/core/world.h"
#include "platform/graphics/draw_index.h"

// What a frame draws, gathered from the world without touching OpenGL: every visible mesh
// renderer, grouped by mesh and material so that each group is one instanced draw call.
namespace render {

/// One instance as the instance buffer holds it.
struct InstanceData {
  float model[16];  // column-major model matrix
  float tint[4];
  float fade;  // 0 solid .. 1 see-through: a building in front of the animal, dithered away
};

/// One draw call: `count` instances of `mesh` starting at `first` in the instance list.
struct DrawBatch {
  const engine::Mesh* mesh = nullptr;
  std::shared_ptr<const engine::Mesh> keep;  // holds the mesh while the frame uses it
  bool transparent = false;                  // a tint below full alpha: blended, drawn last
  uint32_t first = 0;
  uint32_t count = 0;
};

/// The six planes of a view volume, for culling bounding spheres.
struct Frustum {
  float planes[6][4] = {};  // a x + b y + c z + d >= 0 inside, normalised

  /// The volume of a GL clip-space matrix (view-projection).
  static Frustum fromMatrix(const engine::Mat4& viewProj);
  bool intersectsSphere(engine::Vec3 center, float radius) const;
  enum class Overlap { Outside, Partly, Inside };
  /// Where an axis-aligned box lies: wholly outside (past a plane by more than `margin`),
  /// wholly inside, or across the boundary.
  Overlap classifyBox(engine::Vec3 min, engine::Vec3 max, float margin) const;
};

struct GatherStats {
  uint32_t renderers = 0;  // enabled renderers with a mesh on active objects
  uint32_t culled = 0;     // of them, outside the view
};

/// The draw lists of one frame: the camera's and the sun's (shadow casters), sharing one
/// instance list.
struct FrameBatches {
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> view;    // opaque first, then transparent
  std::vector<DrawBatch> shadow;  // casters in the sun's volume
  GatherStats stats;
};

/// Collects instances per group and lays them out as batches. Keeps its storage between frames,
/// so that a frame in steady play allocates nothing.
class BatchGatherer {
 public:
  /// Culls every live MeshRenderer of the world against `view` and, when `shadow` is given, its
  /// casters against `shadow`, a cell of the world's draw index at a time: a cell wholly outside
  /// is skipped, one wholly inside taken whole, and only the members of the cells on the edge
  /// are tested one by one. The result is what testing every renderer alone would give.
  void gather(engine::World& world, const Frustum& view, const Frustum* shadow, FrameBatches& out);

  /// From now on a caster is drawn into the shadow map only if its shadow, cast along `lightDir`
  /// down to `groundY`, can fall into `receivers` (the part of the view that gets shadows): the
  /// sun's box alone holds many casters behind the camera or beside the view.
  void setShadowReceivers(const Frustum& receivers, engine::Vec3 lightDir, float groundY);
  void clearShadowReceivers() { receivers_.reset(); }

 private:
  struct Group {
    std::shared_ptr<const engine::Mesh> keep;  // held only while drawn
    bool transparent = false;
    uint64_t frame = 0;              // the last gather that used it
    std::vector<uint32_t> members;   // entry indices, this gather
  };
  struct Key {
    const engine::Mesh* mesh;
    bool transparent;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.mesh) * 2 + k.transparent; }
  };
  /// An entry found in view or among the casters, by its draw order.
  struct Seen {
    uint64_t order;
    uint32_t entry;
    bool operator<(const Seen& o) const { return order < o.order; }
  };
  /// One of the draw lists of a frame: what was found, then grouped.
  struct Pass {
    std::vector<Seen> seen;
    std::vector<Group> groups;
    std::unordered_map<Key, uint32_t, KeyHash> groupByKey;
    std::vector<uint32_t> used;  // groups in order of first use
  };

  void testEntry(const engine::DrawMember& member, const Frustum& view, const Frustum* shadow, Frustum::Overlap inView,
                 Frustum::Overlap inShadow);
  /// Groups the pass's entries by mesh and material in draw order and appends them as batches.
  void lay(Pass& pass, bool shadowPass, std::vector<InstanceData>& instances, std::vector<DrawBatch>& out);

  struct Receivers {
    Frustum volume;
    engine::Vec3 lightDir;  // unit, from the sun
    float groundY = 0;      // metres: no shadow falls below this height
  };
  /// Whether a caster's bounding sphere throws a shadow into the receivers.
  bool shadowReaches(engine::Vec3 center, float radius) const;
  /// Whether any shadow of a caster inside the box can fall into the receivers.
  bool shadowMayReach(engine::Vec3 min, engine::Vec3 max) const;

  std::optional<Receivers> receivers_;
  engine::DrawIndex* index_ = nullptr;  // the world's, during a gather
  Pass view_, shadow_;
  uint64_t frame_ = 0;
  uint32_t seen_ = 0;  // renderers found in view this gather
};

}  // namespace render
