/*
 * Turns batches into instanced draws: each batch gets its mesh's buffers from a cache keyed by
 * mesh address, its instance attributes are pointed at its slice of the shared instance buffer,
 * and the draw is counted. Every use stamps the cache entry with the frame number, which eviction
 * later compares. Targets and the shadow map are rebuilt only when their settings change, and a
 * rebuild leaves the new framebuffer bound, so callers bind what they need afterwards. The
 * instance buffer must be filled before any batch is drawn.
 */
#include "render/renderer.h"

#include <cstddef>
#include <vector>

// The renderer's GPU resources: meshes uploaded on first use and freed when unused, the render
// targets and the shadow map, and the instanced draws of the batches.
namespace render {

using engine::Vec3;

namespace {

// Interleaved layout of the vertex buffer; the attribute offsets in upload come from it, so a
// changed field needs its pointer call changed too.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
};


}  // namespace

Renderer::GpuMesh& Renderer::upload(const DrawBatch& batch) {
  // A new mesh gets a zeroed entry here, so a zero vao means not uploaded yet. Later insertions do
  // not move entries, so the returned reference holds until its entry is erased.
  GpuMesh& g = meshes_[batch.mesh];
  g.lastUsed = frame_;
  if (g.vao) return g;
  const engine::Mesh& m = *batch.mesh;
  // Held as long as the entry: a mesh this pointer owns cannot be freed and its address, the map's
  // key, taken by another mesh.
  g.keep = batch.keep;
  std::vector<Vertex> vertices(m.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    v.position[0] = m.positions[i].x, v.position[1] = m.positions[i].y, v.position[2] = m.positions[i].z;
    // Normals and colours may be shorter than the positions; the missing ones get defaults instead
    // of a read past the end.
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3::up();
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    engine::Color c = i < m.colors.size() ? m.colors[i] : engine::Color{};
    v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kAttribColor);
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  // A divisor of 1 advances these once per instance instead of once per vertex. Their pointers are
  // left to bindInstances, since they differ by batch.
  for (GLuint i = 0; i < 6; ++i) {  // the model's four columns, the tint and the fade
    glEnableVertexAttribArray(kAttribModel + i);
    glVertexAttribDivisor(kAttribModel + i, 1);
  }
  glGenBuffers(1, &g.indices);
  // The vertex array remembers this binding, so it must be made while g.vao is bound; drawing then
  // needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  return g;
}

void Renderer::evictUnused() {
  // Meshes nobody drew for a while (a scene was left) give their buffers back.
  constexpr uint64_t kIdleFrames = 600;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // render calls this every 120 frames: a mesh last drawn in frame 100 stays at frame 600 (500
    // idle) and goes at 720 (620 idle).
    if (frame_ - it->second.lastUsed > kIdleFrames) {
      freeMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Leaves the old names in `g`, so callers must drop the entry afterwards, as evictUnused and
// shutdown do.
void Renderer::freeMesh(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vertices);
  glDeleteBuffers(1, &g.indices);
}

void Renderer::freeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Zeroed names and sizes make the next ensureTarget build the target afresh.
  t = {};
}

void Renderer::ensureTarget(Target& t, int width, int height, int samples, bool withDepth) {
  // withDepth is not compared, so a given target must be requested with the same value every time.
  if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
  freeTarget(t);
  t.width = width, t.height = height, t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  // Zero samples gives plain storage, so one call serves both kinds; colour and depth must use the
  // same count for a complete framebuffer.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
}

void Renderer::ensureShadowMap(int size, bool filtered) {
  // The size starts at 0, so the first call builds the map. Later the framebuffer is kept and only
  // the texture is replaced.
  if (shadowSize_ == size && shadowFiltered_ == filtered) return;
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Shader lookups return the result of comparing a reference depth with the stored one, not the
  // depth itself; with linear filtering, neighbouring results can be blended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for this
  // framebuffer.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowSize_ = size;
  shadowFiltered_ = filtered;
}

void Renderer::bindInstances(uint32_t first) {
  // The instance attributes point into this frame's instance buffer at the batch's first instance.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // With a buffer bound, the attribute pointers are byte offsets into it: column 2 of the matrix
  // starts 32 bytes past the model field. They are stored in the bound vertex array, so the mesh's
  // must be bound first.
  size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kAttribModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
  glVertexAttribPointer(kAttribTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
  glVertexAttribPointer(kAttribFade, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, fade)));
}

void Renderer::drawBatches(std::span<const DrawBatch> batches, bool shadowPass) {
  bool blending = false;
  for (const DrawBatch& b : batches) {
    // Blend state changes only where transparency does, and starts out assumed off. Transparent
    // batches still test depth but do not write it, so they cannot hide what is drawn after them.
    if (!shadowPass && b.transparent != blending) {
      blending = b.transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    GpuMesh& g = upload(b);
    glBindVertexArray(g.vao);
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    if (shadowPass) {
      ++stats_.shadowDrawCalls;
      stats_.shadowInstances += b.count;
    } else {
      ++stats_.sceneDrawCalls;
      stats_.instances += b.count;
      // A mesh of 36 indices drawn 10 times adds 120 triangles.
      stats_.triangles += static_cast<uint64_t>(b.count) * static_cast<uint64_t>(g.indexCount / 3);
    }
  }
  // Restores the state the next call assumes, even when the last batch was transparent.
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

}  // namespace render
