#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The folder of the game's data files (scenes, templates), without a trailing slash. In order:
/// the STOMPTOWN_ASSETS environment variable; ../share/stomptown beside the executable (an
/// installed game); the source tree's assets folder that the build was made from.
std::string assetsDir();
/// A file under the assets folder: assetPath("scenes/Sandbox.json").
std::string assetPath(std::string_view relative);

}  // namespace engine
