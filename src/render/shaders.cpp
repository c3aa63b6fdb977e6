/*
 * Holds the GLSL text of the scene, vertex-lit, shadow and sky programs, and turns such text into
 * linked GL programs. Each source is glued together in a fixed order: version line, precision
 * qualifiers, any shared chunk, then the shader's own body. The bodies call functions and read
 * inputs that the chunks declare, so a body does not compile without its chunk. Compile and link
 * failures come back as a zero handle and one line of text, with the GL objects made on the way
 * deleted.
 */
#include "render/shaders.h"

namespace render {

namespace {

// Both dialects take precision qualifiers; desktop GLSL ignores them.
const char* kCommon = R"(
precision highp float;
precision highp int;
)";

// The scene's fragment shaders share it: a fading building drops a growing share of its pixels
// in a fixed 4x4 pattern, see-through without sorting, and what stays still writes depth. A
// quarter of them always stays, so the building's shape still shows.
const char* kScreenDoor = R"(
bool screenDoor(float fade) {
  const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                    3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  ivec2 p = ivec2(gl_FragCoord.xy) & 3;
  return fade > 0.0 && (order[p.y * 4 + p.x] + 0.5) / 16.0 < fade * 0.75;
}
)";

// What both scene vertex shaders read: a vertex and its instance's model matrix, tint and fade.
const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in float aFade;

uniform mat4 uViewProj;

mat4 instanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }

// For a rotation times a scale, the normal matrix is the model's 3x3 divided by the squared
// scale of each axis: no inverse needed per vertex.
vec3 instanceNormal(mat4 model) {
  vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  return mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
}
)";

// Needs kInstanceInputs ahead of it for the attributes, uViewProj and the two instance functions.
// The normal goes out with whatever length the scale gives it; the fragment shader normalises it
// after interpolation, which would change its length anyway.
const char* kSceneVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vFade;

void main() {
  mat4 model = instanceModel();
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = instanceNormal(model);
  vWorld = world.xyz;
  vColor = aColor * aTint;
  vFade = aFade;
  gl_Position = uViewProj * world;
}
)";

// Needs kScreenDoor ahead of it. Points outside the shadow map, or past its far depth, count as
// fully lit, so the map's edge does not darken the ground beyond it. With nine taps the result is
// their average: six lit and three shadowed give 0.67. Fog is the larger of the exponential and
// the far-clip fade: with uFar at 1000 that fade starts at 800, is 0.5 at 900 and reaches 1 at
// 1000, whatever the density.
const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vFade;

uniform vec3 uToSun;          // unit, towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;     // light on faces looking up
uniform vec3 uAmbientGround;  // light on faces looking down
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;    // per metre
uniform float uFar;           // metres to the far clip, where things end
uniform int uShadows;         // 0 none, 1 one filtered tap, 2 nine taps
uniform mat4 uLightViewProj;
uniform vec2 uShadowTexel;    // 1 / shadow map size
uniform float uNormalOffset;  // metres a point moves along its normal before the shadow lookup
uniform float uDepthBias;     // in shadow map depth units
uniform highp sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColor;

float sunVisibility(vec3 n) {
  if (uShadows == 0) return 1.0;
  // Looked up a little off the surface, along its normal: no acne, and shadows stay attached.
  vec4 clip = uLightViewProj * vec4(vWorld + n * uNormalOffset, 1.0);
  vec3 p = clip.xyz / clip.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ref = p.z - uDepthBias;
  if (uShadows == 1) return texture(uShadowMap, vec3(p.xy, ref));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, ref));
  return lit / 9.0;
}

void main() {
  if (screenDoor(vFade)) discard;
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, uToSun), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Faces turned from the sun get no sunlight to shadow: skip the lookup there.
  float sun = facing > 0.0 ? facing * sunVisibility(n) : 0.0;
  vec3 lit = vColor.rgb * (ambient + uSunColor * sun);
  float dist = length(vWorld - uCameraPos);
  float fog = 1.0 - exp(-uFogDensity * dist);
  // The last fifth before the far clip fades into the fog, so nothing pops out of view.
  fog = max(fog, smoothstep(uFar * 0.8, uFar, dist));
  fragColor = vec4(mix(lit, uFogColor, clamp(fog, 0.0, 1.0)), vColor.a);
}
)";

// The low quality's scene: lit once per vertex (no shadows there), so a pixel only fogs the
// colour its triangle carries. Our meshes are flat-faced boxes and cylinders, whose faces light
// alike at every pixel, so the picture barely changes; software GL shades far fewer pixels' worth.
const char* kVertexLitVertex = R"(uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

out vec3 vWorld;
out vec4 vColor;
out float vFade;

void main() {
  mat4 model = instanceModel();
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(instanceNormal(model));
  vec4 color = aColor * aTint;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vColor = vec4(color.rgb * (ambient + uSunColor * max(dot(n, uToSun), 0.0)), color.a);
  vWorld = world.xyz;
  vFade = aFade;
  gl_Position = uViewProj * world;
}
)";

// The fog stays per pixel: the ground is a few large triangles.
const char* kVertexLitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in float vFade;

uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFar;

layout(location = 0) out vec4 fragColor;

void main() {
  if (screenDoor(vFade)) discard;
  float dist = length(vWorld - uCameraPos);
  float fog = max(1.0 - exp(-uFogDensity * dist), smoothstep(uFar * 0.8, uFar, dist));
  fragColor = vec4(mix(vColor.rgb, uFogColor, clamp(fog, 0.0, 1.0)), vColor.a);
}
)";

// Declares its own inputs because depth needs just the position and the model matrix. The
// locations must stay equal to those in kInstanceInputs and to kAttribPosition and kAttribModel,
// so that one vertex layout serves both passes.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uLightViewProj;

void main() {
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because depth is written without any help from the shader, yet GLSL ES programs do not
// link without a fragment stage. There is no screenDoor call here, so fading punches no holes in a
// shadow.
const char* kShadowFragment = R"(
void main() {}
)";

// Takes no attributes: vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), a triangle that
// contains the whole -1..1 square. With z equal to w the depth is 1.0, the far plane, so anything
// nearer is in front of it.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction by unprojecting its point on the far plane and
// subtracting the camera position. Below the horizon the ground colour takes over quickly: at
// dir.y = -0.1 the blend is 0.6, and from about -0.17 down it is complete. The sun is two powers
// of the same cosine: five degrees off, the 900th power has dropped to about 0.03 while the 24th
// is still near 0.9, which gives a small bright disc inside a wide faint glow.
const char* kSkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  vec3 color;
  if (dir.y >= 0.0) color = mix(uHorizon, uTop, pow(dir.y, 0.6));
  else color = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, uToSun), 0.0);
  color += uSunColor * (pow(sun, 900.0) * 1.2 + pow(sun, 24.0) * 0.18);
  fragColor = vec4(color, 1.0);
}
)";

ShaderSource make(GlslDialect d, const char* name, const char* vertex, const char* fragment) {
  // The version directive has to come before everything else in a GLSL source and end its own
  // line, hence the newline and the precision block after it.
  std::string head = std::string(versionLine(d)) + "\n" + kCommon;
  return {name, head + vertex, head + fragment};
}

// Returns a shader the caller must delete, or 0 with `error` filled in and nothing left to free.
// `error` is untouched on success.
GLuint compile(GLenum stage, const std::string& text, const std::string& name, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed so that a driver that writes no log leaves an empty string; just the first line is
    // kept, for a one-line message.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::string line(log);
    if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    error = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + "): " + line;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* versionLine(GlslDialect dialect) {
  return dialect == GlslDialect::Desktop330 ? "#version 330 core" : "#version 300 es";
}

ShaderSource sceneShader(GlslDialect d) {
  // The shared chunk goes first because GLSL wants functions declared before they are called. The
  // joined strings are temporaries that live until make() returns, by which time it has copied
  // them.
  return make(d, "scene", (std::string(kInstanceInputs) + kSceneVertex).c_str(),
              (std::string(kScreenDoor) + kSceneFragment).c_str());
}
ShaderSource vertexLitShader(GlslDialect d) {
  return make(d, "scene_vertex_lit", (std::string(kInstanceInputs) + kVertexLitVertex).c_str(),
              (std::string(kScreenDoor) + kVertexLitFragment).c_str());
}
// Neither shader here uses the shared chunks, so the bodies go in as they are.
ShaderSource shadowShader(GlslDialect d) { return make(d, "shadow", kShadowVertex, kShadowFragment); }
ShaderSource skyShader(GlslDialect d) { return make(d, "sky", kSkyVertex, kSkyFragment); }
// The list is kept by hand: a new shader is part of it once it is added here.
std::vector<ShaderSource> allShaders(GlslDialect d) {
  return {sceneShader(d), vertexLitShader(d), shadowShader(d), skyShader(d)};
}

// The caller owns the returned program. `error` is written by whichever step failed first, as each
// failure returns at once.
GLuint buildProgram(const ShaderSource& source, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, source.vertex, source.name, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, source.fragment, source.name, error);
  if (!fs) {
    // The vertex shader compiled, so it has to be freed here before giving up.
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are merely marked for deletion; GL frees them together with the program, so
  // this holds for both outcomes of the link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail here, for instance when an `in` of the fragment
  // shader has no matching `out` in the vertex shader.
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::string line(log);
    if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    error = "shader '" + source.name + "' does not link: " + line;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace render
