#pragma once

#include <string>

// Saving what the window shows.
namespace render {

/// Reads the current framebuffer's back buffer (`width` by `height` pixels) and writes it as a
/// PNG. Empty on success, else a one-line reason.
std::string saveScreenshot(const std::string& path, int width, int height);

/// A fresh file name for a screenshot taken while playing, in the game's data folder.
std::string screenshotPath();

#ifdef __EMSCRIPTEN__
/// Hands the PNG at `path` to the browser as a download and removes it; an error message, or
/// empty on success.
std::string offerDownload(const std::string& path);
#endif

}  // namespace render
