#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/sprite.h"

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

}  // namespace content
