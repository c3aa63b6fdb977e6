#include "render/screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/store/store.h"
#include "render/gl.h"

namespace render {

std::string saveScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return "nothing drawn yet";
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  if (GLenum err = glGetError(); err != GL_NO_ERROR) return "could not read the frame (GL error " + std::to_string(err) + ")";
  // GL rows run bottom-up; PNG rows top-down.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
    std::string why = errno ? std::strerror(errno) : "write failed";
    return "cannot write '" + path + "': " + why;
  }
  return {};
}

std::string screenshotPath() {
  std::filesystem::path dir = std::filesystem::path(engine::defaultStorePath()).parent_path() / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file = dir / (std::string("stomptown-") + stamp + ".png");
  for (int i = 2; std::filesystem::exists(file); ++i) file = dir / (std::string("stomptown-") + stamp + "-" + std::to_string(i) + ".png");
  return file.string();
}

}  // namespace render
