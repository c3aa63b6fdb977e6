#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_file.h"

// Reading a scene file's JSON and the files it places (scene_file*.cpp only).
namespace engine::scene_file {

/// Where an entry of a top-level list was written: its file and its JSON pointer there.
struct Origin {
  std::string file;
  std::string entry;  // "/templates/2"
};

/// The top-level lists once every placement is replaced by the placed file's entries.
struct Placed {
  std::vector<Origin> templates, objects;  // one a merged entry, in order
  /// The error of the merged text at `entry` told where its entry was written.
  SceneFileError where(const std::string& file, const std::string& entry, std::string problem) const;
};

/// Parses `text`, refusing lists and objects nested deeper than kMaxJsonDepth before parsing.
std::optional<SceneFileError> parseJson(std::string_view text, const std::string& file, nlohmann::json& out);

/// Replaces each placement entry { "scene": FILE } of `root`'s "templates" and "objects" lists by
/// the entries of FILE (a path from the placing file's folder), recursively.
std::optional<SceneFileError> placeScenes(nlohmann::json& root, const std::string& file, Placed& placed);

}  // namespace engine::scene_file
