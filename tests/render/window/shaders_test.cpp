/*
 * Builds each listed shader program in a real OpenGL context behind a hidden window, once per GLSL
 * dialect, and then compares the two dialects' sources as text. The compile tests share one
 * helper, which skips when the context cannot be created; the text comparison needs no context.
 */
#include "render/shaders.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The shaders are written for both GLSL 3.30 core and GLSL ES 3.00. Each dialect is compiled by
// a context of its own kind, so a construct the other one lacks is caught here.
void compileAll(int profile, int major, int minor, render::GlslDialect dialect) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL reads these attributes when the window and context are created, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_Window* window = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    if (window) SDL_DestroyWindow(window);
    GTEST_SKIP() << "no such context here: " << SDL_GetError();
  }
  SDL_GL_MakeCurrent(window, context);
  glewExperimental = GL_TRUE;
  glewInit();
  // glewInit can leave a GL error behind in a core context; reading it here clears it before the
  // shaders are built.
  glGetError();
  for (const render::ShaderSource& s : render::allShaders(dialect)) {
    // With position 0, rfind matches only at the start, so the version line must open the source.
    EXPECT_EQ(s.vertex.rfind(render::versionLine(dialect), 0), 0u) << s.name;
    std::string error;
    GLuint program = render::buildProgram(s, error);
    EXPECT_NE(program, 0u) << error;
    if (program) glDeleteProgram(program);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

TEST(ShadersTest, CompileAsGlsl330Core) { compileAll(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, render::GlslDialect::Desktop330); }

TEST(ShadersTest, CompileAsGlslEs300) { compileAll(SDL_GL_CONTEXT_PROFILE_ES, 3, 0, render::GlslDialect::Es300); }

TEST(ShadersTest, OnlyTheVersionLineDiffers) {
  auto desktop = render::allShaders(render::GlslDialect::Desktop330);
  auto es = render::allShaders(render::GlslDialect::Es300);
  ASSERT_EQ(desktop.size(), es.size());
  // Keeps the text from the first newline on, which drops the version line.
  auto body = [](const std::string& s) { return s.substr(s.find('\n')); };
  for (size_t i = 0; i < desktop.size(); ++i) {
    EXPECT_EQ(body(desktop[i].vertex), body(es[i].vertex)) << desktop[i].name;
    EXPECT_EQ(body(desktop[i].fragment), body(es[i].fragment)) << desktop[i].name;
  }
}

}  // namespace
