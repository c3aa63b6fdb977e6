#pragma once

#include <string>

// Saving what the window shows.
namespace render {

/// Reads the current framebuffer's back buffer (`width` by `height` pixels) and writes it as a
/// PNG. Empty on success, else a one-line reason.
std::string saveScreenshot(const std::string& path, int width, int height);

/// A fresh file name for a screenshot taken while playing, in the game's data folder.
std::string screenshotPath();

}  // namespace render
