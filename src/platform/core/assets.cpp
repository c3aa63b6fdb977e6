/*
 * Finds the data folder from the environment, the installed layout or the build's own path, in
 * that order, and joins relative names to it.
 */
#include "platform/core/assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string installedDir() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Two parents up: /opt/game/bin/app gives /opt/game/share/stomptown.
  std::filesystem::path share = exe.parent_path().parent_path() / "share" / "stomptown";
  return std::filesystem::is_directory(share, error) ? share.string() : std::string();
}

}  // namespace

std::string assetsDir() {
  // Read on each call, unlike the installed folder; an empty value counts as unset.
  if (const char* env = std::getenv("STOMPTOWN_ASSETS"); env && *env) return env;
  // Looked up once: the executable does not move while it runs.
  static const std::string installed = installedDir();
  if (!installed.empty()) return installed;
  return STOMPTOWN_ASSETS_DIR;
}

std::string assetPath(std::string_view relative) { return assetsDir() + "/" + std::string(relative); }

}  // namespace engine
