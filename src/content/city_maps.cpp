#include "content/city_maps.h"

#include <fstream>

#include <nlohmann/json.hpp>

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

/// Two triangles per rectangle, from metres (x east, z north) to the unit square (y up).
std::optional<std::string> triangles(const Json& rects, float extent, std::vector<SpriteTriangle>& out) {
  if (!rects.is_array()) return "rects is not a list";
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Json& r = rects[i];
    if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() || !r[3].is_number())
      return "rect " + std::to_string(i) + " is not four numbers";
    auto u = [&](const Json& v) { return (v.get<float>() + extent) / (2 * extent); };
    Vec2 a{u(r[0]), u(r[1])}, c{u(r[2]), u(r[3])};
    if (a.x < 0 || a.y < 0 || c.x > 1 || c.y > 1 || a.x >= c.x || a.y >= c.y)
      return "rect " + std::to_string(i) + " lies outside the map or is empty";
    Vec2 b{c.x, a.y}, d{a.x, c.y};
    out.push_back({a, b, c, 1});
    out.push_back({a, c, d, 1});
  }
  return std::nullopt;
}

}  // namespace

CityMap defineCityMap(engine::SpriteLibrary& library, const std::string& city, const std::string& path) {
  CityMap map;
  auto fail = [&](const std::string& problem) {
    map.layers.clear();
    map.error = path + ": " + problem;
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
  float extent = doc["extent"].get<float>();
  std::vector<std::pair<std::string, std::vector<SpriteTriangle>>> made;
  for (std::size_t i = 0; i < doc["layers"].size(); ++i) {
    const Json& layer = doc["layers"][i];
    std::string where = "layer " + std::to_string(i);
    if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string()) return fail(where + " has no name");
    std::string name = layer["name"].get<std::string>();
    auto color = look(name);
    if (!color) return fail(where + ": no layer is called " + name);
    std::vector<SpriteTriangle> tris;
    if (auto problem = triangles(layer.value("rects", Json()), extent, tris)) return fail(where + " (" + name + "): " + *problem);
    map.layers.push_back({"map." + city + "." + name, *color});
    made.emplace_back(map.layers.back().sprite, std::move(tris));
  }
  // Only a whole map is defined: a broken file leaves no half-drawn sprites behind.
  for (auto& [sprite, tris] : made)
    library.define(sprite, [sprite = sprite, tris = std::move(tris)] {
      engine::Sprite s;
      s.name = sprite;
      s.kind = engine::SpriteKind::Mesh;
      s.triangles = tris;
      return s;
    });
  return map;
}

}  // namespace content
