/*
 * Copies the finished frame out of OpenGL into a PNG and picks a name for it from the local time.
 * In the browser build a further step hands the written file to the page as a download. The frame
 * is read from the back buffer, so it has to be saved after drawing and before the buffers are
 * swapped.
 */
#include "render/screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/store/store.h"
#include "render/gl.h"

namespace render {

std::string saveScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return "nothing drawn yet";
  // Three bytes per pixel; widening before multiplying keeps a large size from overflowing int.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // The default alignment of 4 would pad rows: at width 1366 a row is 4098 bytes but would take
  // 4100, running past the vector and breaking the stride given to the PNG writer.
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

#ifdef __EMSCRIPTEN__
std::string offerDownload(const std::string& path) {
  // The page's memory file system is gone with the tab: the picture goes to the player's
  // downloads, and the copy here is dropped.
  int offered = EM_ASM_INT(
      {
        try {
          const path = UTF8ToString($0);
          const bytes = FS.readFile(path);
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([bytes], {type : 'image/png'}));
          link.download = path.substring(path.lastIndexOf('/') + 1);
          document.body.appendChild(link);
          link.click();
          link.remove();
          // The click only starts the download, so the URL stays valid ten seconds longer.
          setTimeout(() => URL.revokeObjectURL(link.href), 10000);
          FS.unlink(path);
          return 1;
        } catch (e) {
          return 0;
        }
      },
      path.c_str());
  return offered ? std::string() : "the browser refused the download";
}
#endif

std::string screenshotPath() {
#ifdef __EMSCRIPTEN__
  // Kept only until the download is offered.
  std::filesystem::path dir = "/tmp";
#else
  std::filesystem::path dir = std::filesystem::path(engine::defaultStorePath()).parent_path() / "screenshots";
#endif
  std::error_code ec;
  // The error is not looked at here: without the folder, the later write fails and reports it.
  std::filesystem::create_directories(dir, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file = dir / (std::string("stomptown-") + stamp + ".png");
  // A second picture within the same second gets "-2", the next "-3".
  for (int i = 2; std::filesystem::exists(file); ++i) file = dir / (std::string("stomptown-") + stamp + "-" + std::to_string(i) + ".png");
  return file.string();
}

}  // namespace render
