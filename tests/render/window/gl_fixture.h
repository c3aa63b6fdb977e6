#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "render/gl.h"

namespace testing_support {

/// A small window with an OpenGL 3.3 core context, made once for the test binary.
class GlContext {
 public:
  static constexpr int kWidth = 320, kHeight = 240;
  /// The context, made current; null (with the reason in `error`) when none can be had.
  static GlContext* get(std::string& error);

  /// The back buffer's pixel at (x, y) from the top left, after drawing.
  std::array<int, 3> pixel(int x, int y) const;
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace testing_support
