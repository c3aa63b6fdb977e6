#pragma once

#include <string>
#include <vector>

#include "render/gl.h"

// The renderer's shaders. They are written once, in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the version line differs between the two.
namespace render {

enum class GlslDialect { Desktop330, Es300 };

struct ShaderSource {
  std::string name;
  std::string vertex, fragment;  // complete sources, version line included
};

/// "#version 330 core" or "#version 300 es".
const char* versionLine(GlslDialect dialect);

/// Lit, fogged, shadowed instanced meshes.
ShaderSource sceneShader(GlslDialect dialect);
/// The same meshes lit per vertex, fogged per pixel, without shadows: the low quality's.
ShaderSource vertexLitShader(GlslDialect dialect);
/// Depth only, from the sun, instanced.
ShaderSource shadowShader(GlslDialect dialect);
/// The sky gradient behind everything: one triangle over the screen.
ShaderSource skyShader(GlslDialect dialect);
std::vector<ShaderSource> allShaders(GlslDialect dialect);

// Vertex attribute locations shared by the scene and shadow shaders.
inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribColor = 2;
inline constexpr GLuint kAttribModel = 3;  // four columns: 3, 4, 5, 6
inline constexpr GLuint kAttribTint = 7;
inline constexpr GLuint kAttribFade = 8;

/// Compiles and links a program (needs a current context); 0 with a one-line message on failure.
GLuint buildProgram(const ShaderSource& source, std::string& error);

}  // namespace render
