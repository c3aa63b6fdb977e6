/*
 * Opens an SDL window with an OpenGL 3.3 core context on the first call, keeps the outcome,
 * success or failure text, for later calls, and reads single pixels from the back buffer.
 */
#include "gl_fixture.h"

namespace testing_support {

GlContext* GlContext::get(std::string& error) {
  static GlContext instance;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = std::string("no video: ") + SDL_GetError();
    } else {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      instance.window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
      instance.context_ = instance.window_ ? SDL_GL_CreateContext(instance.window_) : nullptr;
      if (!instance.context_) {
        failure = std::string("no GL 3.3 core context: ") + SDL_GetError();
      } else {
        glewExperimental = GL_TRUE;
        glewInit();
        // glewInit can leave an error behind on a core profile; reading it here keeps it out of
        // the tests' own glGetError checks.
        glGetError();
      }
    }
  }
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  SDL_GL_MakeCurrent(instance.window_, instance.context_);
  return &instance;
}

std::array<int, 3> GlContext::pixel(int x, int y) const {
  unsigned char p[3] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL counts rows from the bottom, so y 0 becomes row 239.
  glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

}  // namespace testing_support
