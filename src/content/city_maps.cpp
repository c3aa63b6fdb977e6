#include "content/city_maps.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace content {

namespace {

using engine::SpriteTriangle;
using engine::Vec2;
using Json = nlohmann::json;

// The layers a map file may hold and how each is coloured; a layer the file lacks is not drawn.
struct LayerLook {
  const char* name;
  engine::Color color;
};
constexpr LayerLook kLooks[] = {
    {"green", {0.47f, 0.72f, 0.36f, 1}},     {"field", {0.93f, 0.8f, 0.33f, 1}},
    {"squares", {0.86f, 0.84f, 0.78f, 1}},   {"roads", {0.27f, 0.28f, 0.31f, 1}},
    {"buildings", {0.62f, 0.47f, 0.4f, 1}},  {"targets", {0.95f, 0.27f, 0.2f, 1}},
};

std::optional<engine::Color> look(const std::string& name) {
  for (const LayerLook& l : kLooks)
    if (name == l.name) return l.color;
  return std::nullopt;
}

/// The rectangles of one layer, in metres, each checked to lie on the map.
std::optional<std::string> rectangles(const Json& rects, float extent, std::vector<engine::MapArea>& out) {
  if (!rects.is_array()) return "rects is not a list";
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Json& r = rects[i];
    if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() || !r[3].is_number())
      return "rect " + std::to_string(i) + " is not four numbers";
    engine::MapArea a{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    if (a.minX < -extent || a.minZ < -extent || a.maxX > extent || a.maxZ > extent || a.minX >= a.maxX || a.minZ >= a.maxZ)
      return "rect " + std::to_string(i) + " lies outside the map or is empty";
    out.push_back(a);
  }
  return std::nullopt;
}

/// Two triangles per rectangle, from metres (x east, z north) to the unit square (y up).
std::vector<SpriteTriangle> triangles(const std::vector<engine::MapArea>& areas, float extent) {
  std::vector<SpriteTriangle> out;
  auto u = [&](float v) { return (v + extent) / (2 * extent); };
  for (const engine::MapArea& r : areas) {
    Vec2 a{u(r.minX), u(r.minZ)}, c{u(r.maxX), u(r.maxZ)};
    Vec2 b{c.x, a.y}, d{a.x, c.y};
    out.push_back({a, b, c, 1});
    out.push_back({a, c, d, 1});
  }
  return out;
}

// The ground of the HUD's minimap, over its dark disc: blocks and squares faint, streets light,
// buildings between. The targets have their own markers.
constexpr LayerLook kMinimapLooks[] = {
    {"green", {0.3f, 0.45f, 0.3f, 0.75f}},    {"field", {0.55f, 0.5f, 0.3f, 0.75f}},
    {"squares", {0.42f, 0.43f, 0.45f, 0.75f}}, {"roads", {0.86f, 0.87f, 0.9f, 0.95f}},
    {"buildings", {0.6f, 0.5f, 0.45f, 0.9f}},
};

}  // namespace

CityMapFile readCityMap(const std::string& path) {
  CityMapFile map;
  auto fail = [&](const std::string& problem) {
    map.layers.clear();
    map.error = path + ": " + engine::printable(problem);  // a layer's name is the file's own text
    return map;
  };
  std::ifstream in(path);
  if (!in) return fail("cannot be opened");
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) return fail("is not JSON");
  if (!doc.is_object() || doc.value("version", 0) != 1) return fail("is not a version 1 map");
  if (!doc.contains("extent") || !doc["extent"].is_number() || doc["extent"].get<float>() <= 0)
    return fail("extent is not a positive number");
  if (!doc.contains("layers") || !doc["layers"].is_array()) return fail("layers is not a list");
  map.extent = doc["extent"].get<float>();
  for (std::size_t i = 0; i < doc["layers"].size(); ++i) {
    const Json& layer = doc["layers"][i];
    std::string where = "layer " + std::to_string(i);
    if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string()) return fail(where + " has no name");
    std::string name = layer["name"].get<std::string>();
    if (!look(name)) return fail(where + ": no layer is called " + name);
    CityMapRects rects{name, {}};
    if (auto problem = rectangles(layer.value("rects", Json()), map.extent, rects.areas))
      return fail(where + " (" + name + "): " + *problem);
    map.layers.push_back(std::move(rects));
  }
  return map;
}

CityMap defineCityMap(engine::SpriteLibrary& library, const std::string& city, const std::string& path) {
  CityMap map;
  CityMapFile file = readCityMap(path);
  if (file.error) {
    map.error = file.error;
    return map;
  }
  // Only a whole map is defined: a broken file leaves no half-drawn sprites behind.
  for (const CityMapRects& layer : file.layers) {
    map.layers.push_back({"map." + city + "." + layer.name, *look(layer.name)});
    library.define(map.layers.back().sprite, [sprite = map.layers.back().sprite, tris = triangles(layer.areas, file.extent)] {
      engine::Sprite s;
      s.name = sprite;
      s.kind = engine::SpriteKind::Mesh;
      s.triangles = tris;
      return s;
    });
  }
  return map;
}

std::optional<std::string> addCityGround(engine::MinimapController& minimap, const std::string& path) {
  CityMapFile file = readCityMap(path);
  if (file.error) return file.error;
  for (const LayerLook& l : kMinimapLooks)
    for (const CityMapRects& layer : file.layers)
      if (layer.name == l.name) minimap.addGround(layer.areas, l.color);
  return std::nullopt;
}

}  // namespace content
