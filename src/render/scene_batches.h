#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/graphics/mesh.h"
#include "platform/core/world.h"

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

/// Collects instances per group and lays them out as batches. Keeps its storage between frames.
class BatchGatherer {
 public:
  /// Walks the world's active objects: culls every enabled MeshRenderer against `view` and,
  /// when `shadow` is given, its casters against `shadow`.
  void gather(engine::World& world, const Frustum& view, const Frustum* shadow, FrameBatches& out);

  /// From now on a caster is drawn into the shadow map only if its shadow, cast along `lightDir`
  /// down to `groundY`, can fall into `receivers` (the part of the view that gets shadows): the
  /// sun's box alone holds many casters behind the camera or beside the view.
  void setShadowReceivers(const Frustum& receivers, engine::Vec3 lightDir, float groundY);
  void clearShadowReceivers() { receivers_.reset(); }

 private:
  struct Group {
    const engine::Mesh* mesh = nullptr;
    std::shared_ptr<const engine::Mesh> keep;
    bool transparent = false;
    std::vector<InstanceData> instances;
    uint64_t order = 0;  // first use this frame, so batches come out in a stable order
  };
  struct Key {
    const engine::Mesh* mesh;
    bool transparent;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.mesh) * 2 + k.transparent; }
  };
  using GroupMap = std::unordered_map<Key, Group, KeyHash>;

  void visit(engine::GameObject& object, const Frustum& view, const Frustum* shadow, GatherStats& stats);
  static void add(GroupMap& groups, uint64_t& order, const std::shared_ptr<const engine::Mesh>& mesh, bool transparent,
                  const engine::Mat4& model, engine::Color tint, float fade);
  static void flatten(GroupMap& groups, std::vector<InstanceData>& instances, std::vector<DrawBatch>& out);

  struct Receivers {
    Frustum volume;
    engine::Vec3 lightDir;  // unit, from the sun
    float groundY = 0;      // metres: no shadow falls below this height
  };
  /// Whether a caster's bounding sphere throws a shadow into the receivers.
  bool shadowReaches(engine::Vec3 center, float radius) const;

  std::optional<Receivers> receivers_;
  GroupMap viewGroups_, shadowGroups_;
  uint64_t viewOrder_ = 0, shadowOrder_ = 0;
};

}  // namespace render
