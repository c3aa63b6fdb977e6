#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/color_math.h"
#include "platform/core/component.h"
#include "platform/graphics/mesh.h"

namespace engine {

/// Where a live renderer sits in its world's draw index. A copy (a spawned template) starts
/// outside any index, with no place of its own yet.
struct DrawSlot {
  int32_t entry = -1;   // index in the draw index's entries; -1 while not live
  uint64_t order = 0;   // given on first joining, kept while the renderer lives
  DrawSlot() = default;
  DrawSlot(const DrawSlot&) {}
  DrawSlot& operator=(const DrawSlot&) { return *this; }
};

/// Shows a mesh at its object's transform. The mesh is shared: set it directly, or give the
/// name of a mesh in the mesh library and it is looked up when first drawn. A mesh swapped
/// while the renderer is live is taken in once the renderer is next in view or moves.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::string meshName;  // used when `mesh` is empty
  Color tint;            // multiplies the vertex colours; alpha below 1 draws see-through
  bool castShadows = true;
  float fade = 0;        // 0 solid .. 1 see-through: set each frame for a building in front of the animal; drawing only

  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}
  explicit MeshRenderer(std::string name) : meshName(std::move(name)) {}

  /// The mesh to draw: `mesh`, else the library's mesh called `meshName` (null when unknown;
  /// the failed name is logged once).
  const Mesh* resolve();
  /// The resolved mesh as a shared handle (renderers keep uploaded copies alive by it).
  const std::shared_ptr<const Mesh>& shared() { resolve(); return mesh; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class DrawIndex;
  std::string failedName_;  // a name already reported as unknown
  DrawSlot drawSlot_;
};

}  // namespace engine
