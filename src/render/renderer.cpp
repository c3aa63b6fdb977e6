#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"

namespace render {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

QualitySettings qualityFor(const engine::QualityLevel& level, int index) {
  QualitySettings q;
  q.renderScale = std::clamp(level.renderScale, 0.25f, 1.0f);
  q.shadows = level.shadows;
  q.msaaSamples = level.msaaSamples;
  q.drawDistance = level.drawDistance > 0 ? level.drawDistance : 250;
  // Finer and softer shadows over a longer reach on the higher levels. Below them one plain
  // lookup: a texel of the map is about a pixel of the view there, and a filtered lookup costs
  // software GL nearly as much as the rest of the frame.
  q.shadowMapSize = index >= 2 ? 2048 : 1024;
  q.shadowTaps = index >= 2 ? 9 : 1;
  q.shadowFilter = index >= 2;
  q.shadowDistance = index >= 2 ? 90.0f : 60.0f;
  // The lowest level lights per vertex: on software GL the per-pixel lighting is half its frame.
  q.vertexLighting = index <= 0;
  return q;
}

QualitySettings qualityFor(int index) {
  static const engine::QualityLevel kLevels[3] = {
      {"Low", 0.65f, false, 0, 90}, {"Medium", 1.0f, true, 0, 250}, {"High", 1.0f, true, 4, 400}};
  index = std::clamp(index, 0, 2);
  return qualityFor(kLevels[index], index);
}

namespace {

constexpr float kLowestGround = -10;  // metres: no scene's ground lies lower, so no shadow falls below

void setVec3(GLuint program, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z); }

void setColor(GLuint program, const char* name, engine::Color c, float scale = 1) {
  glUniform3f(glGetUniformLocation(program, name), c.r * scale, c.g * scale, c.b * scale);
}
void setMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}

struct SunView {
  Mat4 viewProj;
  float texel = 0;  // metres one shadow texel covers
  float depth = 1;  // metres from the box's near side to its far side
};

/// The sun's view-projection: an orthographic box around the part of the camera's view that
/// gets shadows, snapped to whole shadow texels so that edges do not crawl as the camera moves.
SunView sunView(const engine::Camera& camera, float aspect, Vec3 lightDir, float reach, int mapSize) {
  Vec3 eye = camera.eye();
  Quat rot = camera.viewRotation();
  float nearZ = camera.nearClip;
  float farZ = std::max(nearZ + 1.0f, reach);
  float ty = std::tan(camera.fieldOfView * engine::kDegToRad * 0.5f);
  float tx = ty * aspect;
  Vec3 corners[8];
  int n = 0;
  for (float z : {nearZ, farZ})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) corners[n++] = eye + rot * Vec3{sx * tx * z, sy * ty * z, z};
  Vec3 center{};
  for (const Vec3& c : corners) center += c;
  center = center / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, engine::distance(c, center));
  radius = std::ceil(radius);

  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3::forward() : Vec3::up();
  Quat lightRot = Quat::lookRotation(lightDir, up);
  float texel = 2 * radius / static_cast<float>(mapSize);
  Vec3 local = lightRot.inverse() * center;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = lightRot * local;
  constexpr float kCasterReach = 150;  // metres towards the sun: tall buildings outside the view still cast
  Mat4 view = Mat4::view(center, lightRot);
  Mat4 proj = Mat4::orthographic(-radius, radius, -radius, radius, -radius - kCasterReach, radius);
  return {proj * view, texel, 2 * radius + kCasterReach};
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::init(GlslDialect dialect, std::string& error) {
  sceneProgram_ = buildProgram(sceneShader(dialect), error);
  if (!sceneProgram_) return false;
  vertexLitProgram_ = buildProgram(vertexLitShader(dialect), error);
  if (!vertexLitProgram_) return false;
  shadowProgram_ = buildProgram(shadowShader(dialect), error);
  if (!shadowProgram_) return false;
  skyProgram_ = buildProgram(skyShader(dialect), error);
  if (!skyProgram_) return false;
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceBuffer_);
  ready_ = true;
  return true;
}

void Renderer::shutdown() {
  if (!ready_) return;
  for (auto& [mesh, gpu] : meshes_) freeMesh(gpu);
  meshes_.clear();
  freeTarget(scene_);
  freeTarget(resolve_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(sceneProgram_);
  glDeleteProgram(vertexLitProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(skyProgram_);
  shadowFbo_ = shadowTexture_ = 0;
  shadowSize_ = 0;
  ready_ = false;
}

void Renderer::chooseQuality(engine::World& world) {
  if (customQuality_) {
    // as set
  } else if (qualityOverride_ >= 0) {
    quality_ = qualityFor(qualityOverride_);
  } else if (auto* device = world.system<engine::Device>()) {
    quality_ = qualityFor(device->quality(), device->qualityLevel());
  } else {
    quality_ = qualityFor(1);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  quality_.msaaSamples = std::min(quality_.msaaSamples, static_cast<int>(maxSamples));
}

void Renderer::drawSky(const engine::Camera& camera, const Mat4& viewProj, Vec3 eye, Vec3 toSun, engine::Color sunColor) {
  // The sky lies at the far plane: drawn where the depth buffer still holds its clear value.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(skyProgram_);
  setMat4(skyProgram_, "uInvViewProj", viewProj.inverse());
  setVec3(skyProgram_, "uCameraPos", eye);
  setColor(skyProgram_, "uTop", camera.skyTop);
  setColor(skyProgram_, "uHorizon", camera.skyHorizon);
  setColor(skyProgram_, "uGround", camera.skyGround);
  setVec3(skyProgram_, "uToSun", toSun);
  setColor(skyProgram_, "uSunColor", sunColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.skyDrawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void Renderer::render(engine::World& world, int width, int height) {
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  ++frame_;
  chooseQuality(world);

  engine::Camera* camera = engine::viewingCamera(world);
  if (!camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.07f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }

  int sw = std::max(1, static_cast<int>(std::lround(width * quality_.renderScale)));
  int sh = std::max(1, static_cast<int>(std::lround(height * quality_.renderScale)));
  stats_.sceneWidth = sw, stats_.sceneHeight = sh;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  float farZ = std::min(camera->farClip, quality_.drawDistance);
  float nearZ = std::clamp(camera->nearClip, 0.01f, farZ * 0.5f);
  Mat4 proj = Mat4::perspective(camera->fieldOfView, aspect, nearZ, farZ);
  Vec3 eye = camera->eye();
  Mat4 viewProj = proj * camera->view();

  engine::Light* light = engine::sceneLight(world);
  Vec3 lightDir = light ? light->direction() : engine::defaultSunDirection();
  engine::Color sunColor = light ? engine::shade(light->color, light->intensity) : engine::rgb(0xfff4e0);
  engine::Color ambient = light ? light->ambient : engine::rgb(0x6a7c99);
  bool shadows = quality_.shadows && (!light || light->shadows);

  SunView sun;
  Frustum shadowFrustum;
  if (shadows) {
    sun = sunView(*camera, aspect, lightDir, std::min(quality_.shadowDistance, farZ), quality_.shadowMapSize);
    shadowFrustum = Frustum::fromMatrix(sun.viewProj);
    // What gets shadows: the view up to the shadow reach.
    float reach = std::min(quality_.shadowDistance, farZ);
    Mat4 receivers = Mat4::perspective(camera->fieldOfView, aspect, nearZ, std::max(reach, nearZ * 2)) * camera->view();
    gatherer_.setShadowReceivers(Frustum::fromMatrix(receivers), lightDir, kLowestGround);
  } else {
    gatherer_.clearShadowReceivers();
  }
  const Mat4& lightViewProj = sun.viewProj;
  gatherer_.gather(world, Frustum::fromMatrix(viewProj), shadows ? &shadowFrustum : nullptr, batches_);
  stats_.culled = batches_.stats.culled;

  // One upload of every instance of the frame, the view's and the sun's.
  size_t bytes = batches_.instances.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // Grows the buffer, or orphans last frame's so the driver need not wait for it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batches_.instances.data());

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front

  if (shadows) {
    ensureShadowMap(quality_.shadowMapSize, quality_.shadowFilter);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin one-sided parts (roofs, canopies) cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    glUseProgram(shadowProgram_);
    setMat4(shadowProgram_, "uLightViewProj", lightViewProj);
    drawBatches(batches_.shadow, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  ensureTarget(scene_, sw, sh, quality_.msaaSamples, true);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, sw, sh);
  engine::Color bg = camera->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Vec3 toSun = -lightDir;
  engine::Color fog = camera->sky ? camera->skyHorizon : bg;

  const GLuint program = quality_.vertexLighting && !shadows ? vertexLitProgram_ : sceneProgram_;
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(program);
  setMat4(program, "uViewProj", viewProj);
  setMat4(program, "uLightViewProj", lightViewProj);
  setVec3(program, "uToSun", toSun);
  setColor(program, "uSunColor", sunColor, 0.8f);
  setColor(program, "uAmbientSky", ambient, 0.95f);
  setColor(program, "uAmbientGround", engine::mix(ambient, camera->skyGround, 0.35f), 0.6f);
  setVec3(program, "uCameraPos", eye);
  setColor(program, "uFogColor", fog);
  glUniform1f(glGetUniformLocation(program, "uFogDensity"), std::max(camera->fogDensity, 0.0f));
  glUniform1f(glGetUniformLocation(program, "uFar"), farZ);
  glUniform1i(glGetUniformLocation(program, "uShadows"), shadows ? (quality_.shadowTaps > 1 ? 2 : 1) : 0);
  glUniform2f(glGetUniformLocation(program, "uShadowTexel"), 1.0f / std::max(shadowSize_, 1),
              1.0f / std::max(shadowSize_, 1));
  glUniform1f(glGetUniformLocation(program, "uNormalOffset"), sun.texel * 1.5f);
  glUniform1f(glGetUniformLocation(program, "uDepthBias"), 0.02f / sun.depth);  // 2 cm
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
  glUniform1i(glGetUniformLocation(program, "uShadowMap"), 0);
  // Opaque things first, then the sky only where none of them is (the depth buffer is still at
  // its clear value there: software GL shades each pixel once instead of twice), then the
  // transparent ones over both.
  auto clear = std::find_if(batches_.view.begin(), batches_.view.end(), [](const DrawBatch& b) { return b.transparent; });
  const DrawBatch* first = batches_.view.data();
  const size_t opaque = static_cast<size_t>(clear - batches_.view.begin());
  // Spans from pointer and count: the web build's library makes none from these iterators.
  drawBatches({first, opaque}, false);
  if (camera->sky) {
    drawSky(*camera, viewProj, eye, toSun, sunColor);
    glUseProgram(program);
    glEnable(GL_CULL_FACE);
  }
  drawBatches({first + opaque, batches_.view.size() - opaque}, false);
  glBindVertexArray(0);

  // Onto the window: resolve the samples, then scale to the window when drawn smaller.
  // A multisampled view resolves into a plain one of the same size and format first: blitting
  // samples straight into a window of another size or format is not allowed everywhere.
  GLuint source = scene_.fbo;
  if (scene_.samples > 0) {
    ensureTarget(resolve_, sw, sh, 0, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolve_.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  if (frame_ % 120 == 0) evictUnused();
}

}  // namespace render
