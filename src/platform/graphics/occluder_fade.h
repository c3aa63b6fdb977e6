#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"

// Buildings that stand between a camera and its animal fade to see-through while they do, so
// that a camera that keeps its heading never loses the animal behind a wall. Drawing only: the
// fade is a renderer's `fade`, which nothing but the renderer reads.
namespace engine {

/// Seconds a renderer takes to fade fully out, or back in.
inline constexpr float kOccluderFadeTime = 0.2f;

/// The points of an animal that a camera must see: its feet, its middle and its head, on the
/// upright line through the middle of its drawn body (its position and a default height when
/// it draws nothing), and its pivot at mid-height.
std::vector<engine::Vec3> sightPoints(engine::GameObject& animal);

/// The buildings that may fade, each as the renderers on and below it: objects with a
/// building-sized collider (see buildingSized), enabled or not and with a body or not, so that a
/// struck building that rocks or falls still counts. Nothing tagged "Ground" and nothing on or
/// below `animal` counts.
std::vector<std::vector<engine::MeshRenderer*>> fadeCandidates(engine::World& world, const engine::GameObject* animal);

/// Whether a renderer's drawn box, as it stands, meets the line from `eye` to any of `points`.
bool hidesAny(engine::MeshRenderer& renderer, engine::Vec3 eye, const std::vector<engine::Vec3>& points);

/// The renderers of every candidate building of which any renderer hides any of `points` from
/// `eye`: a building fades as one.
std::vector<engine::MeshRenderer*> occludingRenderers(engine::World& world, engine::Vec3 eye,
                                                      const std::vector<engine::Vec3>& points,
                                                      const engine::GameObject* animal);

/// The fade of the renderers that hide one camera's animal, eased: each one's `fade` moves
/// towards 1 over kOccluderFadeTime while it hides the animal and back to 0 once it no longer
/// does; a renderer that is gone is let go.
class OccluderFade {
 public:
  /// One frame of `dt` seconds seen from `eye`, looking at `animal`.
  void update(engine::World& world, engine::Vec3 eye, engine::GameObject& animal, float dt);
  /// Sets every renderer it faded back to solid and forgets them and the candidates.
  void clear();
  /// Renderers fading or faded now.
  size_t fading() const { return entries_.size(); }

 private:
  struct Entry {
    engine::Ref<engine::MeshRenderer> renderer;
    float amount = 0;  // 0 solid .. 1 fully faded, before easing
  };
  std::vector<Entry> entries_;
  std::vector<std::vector<engine::Ref<engine::MeshRenderer>>> candidates_;  // by building; looked up every so many frames
  int sinceLookup_ = 0;  // frames since the candidates were looked up; the lookup walks the scene
};

}  // namespace engine
