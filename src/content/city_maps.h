#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/minimap.h"
#include "platform/canvas/sprite.h"

// The overhead maps of the cities on the environment screen, drawn from the map file the city
// generator writes beside each city (cities/<CITY>.map.json): one sprite per layer, in the
// order they are drawn, each tinted with its layer's colour.
namespace content {

struct CityMapLayer {
  std::string sprite;  // name in the sprite library
  engine::Color color;
};

/// Defines the city's map sprites in `library` from the map file at `path`; the layers to draw,
/// bottom first, or the problem (naming the file and the place) when the file cannot be read.
struct CityMap {
  std::vector<CityMapLayer> layers;
  std::optional<std::string> error;
};
CityMap defineCityMap(engine::SpriteLibrary& library, const std::string& city, const std::string& path);

/// One layer of a map file: its name and its rectangles, in metres.
struct CityMapRects {
  std::string name;
  std::vector<engine::MapArea> areas;
};
/// The map file at `path` as read and checked: its half-width in metres and its layers, bottom
/// first; or the problem (naming the file and the place).
struct CityMapFile {
  float extent = 0;
  std::vector<CityMapRects> layers;
  std::optional<std::string> error;
};
CityMapFile readCityMap(const std::string& path);

/// Gives the HUD's minimap the city's blocks, streets and buildings from the map file at `path`;
/// the problem when the file cannot be read (the map then shows its markers alone).
std::optional<std::string> addCityGround(engine::MinimapController& minimap, const std::string& path);

}  // namespace content
