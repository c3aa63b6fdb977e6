#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/graphics/camera.h"
#include "platform/core/device.h"
#include "platform/graphics/mesh.h"
#include "platform/core/world.h"
#include "render/gl.h"
#include "render/scene_batches.h"
#include "render/shaders.h"

// Draws the 3D view of a world with OpenGL 3.3 core: the sky, the meshes lit by the sun with a
// shadow map, exponential fog, instanced by mesh.
namespace render {

/// How a quality level draws.
struct QualitySettings {
  float renderScale = 1;     // the 3D view is drawn at this fraction of the window's pixels
  bool shadows = true;
  int shadowMapSize = 1024;  // texels per side
  int shadowTaps = 1;        // 1: one lookup; 9: a 3x3 filter
  bool shadowFilter = true;  // lookups blend the four nearest texels (costly on software GL)
  float shadowDistance = 70; // metres of the view that get shadows
  int msaaSamples = 0;
  float drawDistance = 250;  // metres; the far clip is at most this
  bool vertexLighting = false;  // light per vertex instead of per pixel (only without shadows)
};

/// The settings for a level of the device's list (0 low, 1 medium, 2 high).
QualitySettings qualityFor(const engine::QualityLevel& level, int index);
/// The settings for a level number when the world has no device facility.
QualitySettings qualityFor(int index);

/// Counts of one frame. Every glDraw* call is counted once.
struct FrameStats {
  int drawCalls = 0;        // all of the below
  int skyDrawCalls = 0;
  int sceneDrawCalls = 0;   // instanced mesh draws
  int shadowDrawCalls = 0;  // instanced mesh draws into the shadow map
  int canvasDrawCalls = 0;  // filled in by the canvas drawer
  uint32_t instances = 0;   // drawn in the view
  uint32_t shadowInstances = 0;  // drawn into the shadow map
  uint32_t culled = 0;      // renderers outside the view
  uint64_t triangles = 0;   // drawn in the view
  int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D view was drawn at
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Makes the GL objects; needs a current context. False with a one-line message on failure.
  bool init(GlslDialect dialect, std::string& error);
  /// Frees the GL objects while the context is still current.
  void shutdown();

  /// The quality level to draw at: -1 follows the world's device facility (medium without one).
  void setQualityLevel(int level) {
    qualityOverride_ = level;
    customQuality_ = false;
  }
  /// Draws with these settings whatever the level (tools and benchmarks).
  void setQuality(const QualitySettings& settings) {
    quality_ = settings;
    customQuality_ = true;
  }
  const QualitySettings& quality() const { return quality_; }

  /// Draws the world's viewing camera into the default framebuffer of `width` by `height`
  /// pixels. Without a camera the frame is cleared to a dark colour.
  void render(engine::World& world, int width, int height);

  const FrameStats& stats() const { return stats_; }
  FrameStats& stats() { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    std::shared_ptr<const engine::Mesh> keep;
    uint64_t lastUsed = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };

  void chooseQuality(engine::World& world);
  GpuMesh& upload(const DrawBatch& batch);
  void evictUnused();
  static void freeMesh(GpuMesh& g);
  void ensureTarget(Target& t, int width, int height, int samples, bool withDepth);
  void freeTarget(Target& t);
  void ensureShadowMap(int size, bool filtered);
  void drawBatches(std::span<const DrawBatch> batches, bool shadowPass);
  void drawSky(const engine::Camera& camera, const engine::Mat4& viewProj, engine::Vec3 eye, engine::Vec3 toSun,
               engine::Color sunColor);
  void bindInstances(uint32_t first);

  bool ready_ = false;
  GLuint sceneProgram_ = 0, vertexLitProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
  GLuint skyVao_ = 0;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  bool shadowFiltered_ = false;
  Target scene_, resolve_;
  std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
  uint64_t frame_ = 0;

  int qualityOverride_ = -1;
  bool customQuality_ = false;
  QualitySettings quality_;
  BatchGatherer gatherer_;
  FrameBatches batches_;
  FrameStats stats_;
};

}  // namespace render
